lumo_add_benchmark(grid_store ${CMAKE_CURRENT_LIST_DIR}/grid_store_bench.cpp DEPS lumo_grid)
