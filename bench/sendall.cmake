lumo_add_benchmark(sendall ${CMAKE_CURRENT_LIST_DIR}/sendall_bench.cpp
                   DEPS lumo_editing lumo_sim lumo_test_support)
