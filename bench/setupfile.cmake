lumo_add_benchmark(setupfile ${CMAKE_CURRENT_LIST_DIR}/setupfile_bench.cpp DEPS lumo_model)
