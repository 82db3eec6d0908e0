lumo_add_fuzzer(udpreply ${CMAKE_CURRENT_LIST_DIR}/udpreply_fuzz.cpp DEPS lumo_comm)
