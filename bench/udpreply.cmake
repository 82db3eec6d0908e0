lumo_add_benchmark(udpreply ${CMAKE_CURRENT_LIST_DIR}/udpreply_bench.cpp DEPS lumo_comm)
