lumo_add_benchmark(editgrid ${CMAKE_CURRENT_LIST_DIR}/editgrid_bench.cpp DEPS lumo_editing)
