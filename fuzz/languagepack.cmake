# The language-pack reader comes from lumo_res.
lumo_add_fuzzer(languagepack ${CMAKE_CURRENT_LIST_DIR}/languagepack_fuzz.cpp DEPS lumo_res)
lumo_add_fuzz_seeds(languagepack ${CMAKE_CURRENT_LIST_DIR}/languagepack_seeds.cpp DEPS lumo_res)
