lumo_add_benchmark(session_idle ${CMAKE_CURRENT_LIST_DIR}/session_idle_bench.cpp
                   ${PROJECT_SOURCE_DIR}/tests/support/loopbacklease.cpp
                   DEPS lumo_comm lumo_sim)
