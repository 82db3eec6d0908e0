lumo_add_benchmark(settingsread ${CMAKE_CURRENT_LIST_DIR}/settingsread_bench.cpp DEPS lumo_platform)
# QSettings reads the same files beside the program, where Qt is at hand.
if(TARGET bench_settingsread AND TARGET Qt6::Core)
  target_link_libraries(bench_settingsread PRIVATE Qt6::Core)
  target_compile_definitions(bench_settingsread PRIVATE LUMO_BENCH_QSETTINGS)
endif()
