lumo_add_fuzzer(firmwareanswer ${CMAKE_CURRENT_LIST_DIR}/firmwareanswer_fuzz.cpp
                ${CMAKE_CURRENT_LIST_DIR}/answerdevice.cpp
                ${PROJECT_SOURCE_DIR}/tests/support/loopbacklease.cpp
                DEPS lumo_comm lumo_sim)
lumo_add_fuzz_seeds(firmwareanswer ${CMAKE_CURRENT_LIST_DIR}/firmwareanswer_seeds.cpp
                    DEPS lumo_sim)
