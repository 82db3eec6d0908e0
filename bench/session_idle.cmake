lumo_add_benchmark(session_idle ${CMAKE_CURRENT_LIST_DIR}/session_idle_bench.cpp
                   DEPS lumo_comm)
