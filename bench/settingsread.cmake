lumo_add_benchmark(settingsread ${CMAKE_CURRENT_LIST_DIR}/settingsread_bench.cpp DEPS lumo_platform)
