lumo_add_benchmark(startup ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp DEPS lumo_app lumo_test_support)
