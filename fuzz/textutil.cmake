lumo_add_fuzzer(textutil ${CMAKE_CURRENT_LIST_DIR}/textutil_fuzz.cpp DEPS lumo_model)
lumo_add_fuzz_seeds(textutil ${CMAKE_CURRENT_LIST_DIR}/textutil_seeds.cpp DEPS lumo_model)
