# The reader and writer are compiled into the target itself so that libFuzzer sees their
# coverage; the libraries are built without the fuzzer's instrumentation.
lumo_add_fuzzer(setupfile ${CMAKE_CURRENT_LIST_DIR}/setupfile_fuzz.cpp
                ${PROJECT_SOURCE_DIR}/src/model/setupfilereader.cpp
                ${PROJECT_SOURCE_DIR}/src/model/setupfilewriter.cpp
                DEPS lumo_model)
lumo_add_fuzz_seeds(setupfile ${CMAKE_CURRENT_LIST_DIR}/setupfile_seeds.cpp DEPS lumo_model)
