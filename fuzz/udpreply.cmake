lumo_add_fuzzer(udpreply ${CMAKE_CURRENT_LIST_DIR}/udpreply_fuzz.cpp DEPS lumo_comm)
lumo_add_fuzz_seeds(udpreply ${CMAKE_CURRENT_LIST_DIR}/udpreply_seeds.cpp DEPS lumo_sim)
