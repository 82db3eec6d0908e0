lumo_add_fuzzer(sendanswer ${CMAKE_CURRENT_LIST_DIR}/sendanswer_fuzz.cpp
                ${CMAKE_CURRENT_LIST_DIR}/answerdevice.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/loopbacklease.cpp
                DEPS lumo_comm lumo_sim)
lumo_add_fuzz_seeds(sendanswer ${CMAKE_CURRENT_LIST_DIR}/sendanswer_seeds.cpp DEPS lumo_sim)
