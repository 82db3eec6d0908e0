# The reader and writer come from lumo_model, which a fuzz build instruments for coverage like
# every library.
lumo_add_fuzzer(setupfile ${CMAKE_CURRENT_LIST_DIR}/setupfile_fuzz.cpp DEPS lumo_model)
lumo_add_fuzz_seeds(setupfile ${CMAKE_CURRENT_LIST_DIR}/setupfile_seeds.cpp DEPS lumo_model)
