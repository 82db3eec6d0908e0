lumo_add_benchmark(settingssave ${CMAKE_CURRENT_LIST_DIR}/settingssave_bench.cpp DEPS lumo_platform)
