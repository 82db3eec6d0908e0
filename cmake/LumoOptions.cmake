# One interface target that every library, test and tool links: language level, warnings and
# the sanitizer switch live here and nowhere else.
add_library(lumo_options INTERFACE)
target_compile_features(lumo_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(lumo_options INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(LUMO_WERROR)
  target_compile_options(lumo_options INTERFACE -Werror)
endif()
if(LUMO_SANITIZE)
  target_compile_options(lumo_options INTERFACE -fsanitize=${LUMO_SANITIZE} -fno-omit-frame-pointer
                                                -fno-sanitize-recover=all)
  target_link_options(lumo_options INTERFACE -fsanitize=${LUMO_SANITIZE})
endif()
# Fuzz builds instrument every library for coverage; only the fuzz targets link the fuzzer main.
if(LUMO_FUZZ)
  target_compile_options(lumo_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
