lumo_add_benchmark(settingsflush ${CMAKE_CURRENT_LIST_DIR}/settingsflush_bench.cpp
                   DEPS lumo_qtplatform lumo_test_support Qt6::Core)
