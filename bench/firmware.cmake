lumo_add_benchmark(firmware ${CMAKE_CURRENT_LIST_DIR}/firmware_bench.cpp
                   DEPS lumo_comm lumo_sim)
