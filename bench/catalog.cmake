lumo_add_benchmark(catalog ${CMAKE_CURRENT_LIST_DIR}/catalog_bench.cpp DEPS lumo_app lumo_test_support)
