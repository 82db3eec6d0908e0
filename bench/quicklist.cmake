lumo_add_benchmark(quicklist ${CMAKE_CURRENT_LIST_DIR}/quicklist_bench.cpp DEPS lumo_controls)
