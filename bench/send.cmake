lumo_add_benchmark(send ${CMAKE_CURRENT_LIST_DIR}/send_bench.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/loopbacklease.cpp
                   DEPS lumo_comm lumo_sim)
