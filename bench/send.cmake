lumo_add_benchmark(send ${CMAKE_CURRENT_LIST_DIR}/send_bench.cpp DEPS lumo_comm lumo_sim)
