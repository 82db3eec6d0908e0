# The image checks are compiled into the target so that libFuzzer sees their coverage.
lumo_add_fuzzer(firmwareimage ${CMAKE_CURRENT_LIST_DIR}/firmwareimage_fuzz.cpp
                ${PROJECT_SOURCE_DIR}/src/comm/firmwareimage.cpp
                DEPS lumo_comm)
lumo_add_fuzz_seeds(firmwareimage ${CMAKE_CURRENT_LIST_DIR}/firmwareimage_seeds.cpp DEPS lumo_sim)
