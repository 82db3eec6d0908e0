# Layering by what a library can include. Includes name a folder below src/ ("model/lumdevice.h").
# No library gets src/ itself as an include directory: each gets an include root of its own in
# the build tree that holds only its folder (a symbolic link to the source folder), and passes it
# on to whatever links it. A library therefore finds its own headers and those of the libraries
# it links, that is of the layers below it (docs/layers.md), and an include of a layer above it
# fails to build. The layer check (cmake/LumoLayerCheck.cmake) proves that it does.
set(LUMO_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)

# _lumo_include_root(name scope entries...): makes the include root of library name hold the
# entries (paths below src/: a folder, or single headers of a folder) and hands it to the
# library's users with scope (PUBLIC, or INTERFACE for an interface library).
function(_lumo_include_root name scope)
  set(root ${LUMO_INCLUDE_ROOTS}/${name})
  foreach(entry ${ARGN})
    get_filename_component(parent ${root}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${entry} ${root}/${entry} SYMBOLIC)
  endforeach()
  target_include_directories(${name} ${scope} ${root})
endfunction()

# The folder below src/ that the calling CMakeLists.txt builds ("model", "app/catalog").
function(_lumo_source_folder out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# lumo_add_library(name DEPS ...): a static library of every .cpp in the calling folder but the
# folder's plain files (lumo_add_plain_library), seeing the folder's headers and those of DEPS.
# A folder that has no sources yet becomes an interface library, so the layering already holds.
function(lumo_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_directory_property(plain LUMO_PLAIN_SOURCES)
  if(plain)
    list(REMOVE_ITEM sources ${plain})
  endif()
  _lumo_source_folder(folder)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC lumo_options ${ARG_DEPS})
    _lumo_include_root(${name} PUBLIC ${folder})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE lumo_options ${ARG_DEPS})
    _lumo_include_root(${name} INTERFACE ${folder})
  endif()
endfunction()

# lumo_add_plain_library(name SOURCES ... DEPS ...): the plain files (no Qt) of a widget folder,
# such as its readers of values stored in the profile, as a core library that core-only builds
# (the sanitizer and fuzz builds) also make; the folder's own library links it. It sees the
# headers of its own sources (x.h beside each x.cpp) and those of DEPS, never the rest of its
# folder, so a plain file cannot come to need a widget.
function(lumo_add_plain_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  _lumo_source_folder(folder)
  set(headers "")
  foreach(source ${ARG_SOURCES})
    string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      list(APPEND headers ${folder}/${header})
    endif()
  endforeach()
  # A header that left the plain list must not stay reachable through an old link.
  file(GLOB old_links ${LUMO_INCLUDE_ROOTS}/${name}/${folder}/*)
  if(old_links)
    file(REMOVE ${old_links})
  endif()
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC lumo_options ${ARG_DEPS})
  _lumo_include_root(${name} PUBLIC ${headers})
  set_property(DIRECTORY APPEND PROPERTY LUMO_PLAIN_SOURCES ${ARG_SOURCES})
endfunction()

# lumo_add_test_folder(name DEPS ... [WIDGETS]): one test program of every .cpp in the calling
# folder. WIDGETS tests get a main that creates an offscreen QApplication. Each case is its own
# test, in its own process, unless LUMO_WHOLE_TEST_PROGRAMS makes the program one test that runs
# all its cases in one process. Test programs run side by side: fake devices take free loopback
# addresses from the lease in tests/support.
function(lumo_add_test_folder name)
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  if(ARG_WIDGETS)
    target_link_libraries(test_${name} PRIVATE lumo_test_widgets_main ${ARG_DEPS} GTest::gmock)
  else()
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  endif()
  target_link_libraries(test_${name} PRIVATE lumo_options)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(LUMO_WHOLE_TEST_PROGRAMS)
    add_test(NAME test_${name} COMMAND test_${name})
    set_tests_properties(test_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                         TIMEOUT 600)
  else()
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  endif()
endfunction()

# lumo_add_benchmark(name source DEPS ...): left out when a library it needs is not built
# (a core-only build has no widgets).
function(lumo_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^lumo_" AND NOT TARGET ${dep})
      return()
    endif()
  endforeach()
  add_executable(bench_${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(bench_${name} PRIVATE lumo_options ${ARG_DEPS} benchmark::benchmark)
endfunction()

# lumo_add_fuzzer(name source DEPS ...): a libFuzzer target; the fuzzing flags go on the
# target only, the libraries it links are built with the sanitizers of LUMO_SANITIZE.
function(lumo_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_UNPARSED_ARGUMENTS})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE lumo_options ${ARG_DEPS})
endfunction()
