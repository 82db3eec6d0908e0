lumo_add_benchmark(grid_paint ${CMAKE_CURRENT_LIST_DIR}/grid_paint_bench.cpp DEPS lumo_grid)
