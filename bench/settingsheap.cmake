lumo_add_benchmark(settingsheap ${CMAKE_CURRENT_LIST_DIR}/settingsheap_bench.cpp
                   DEPS lumo_qtplatform lumo_test_support Qt6::Core)
