lumo_add_benchmark(firmware ${CMAKE_CURRENT_LIST_DIR}/firmware_bench.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/loopbacklease.cpp
                   DEPS lumo_comm lumo_sim)
