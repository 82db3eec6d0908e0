#!/usr/bin/env bash
# Builds everything and runs all tests: every test folder, the widget tests included, under the
# address and undefined-behaviour sanitizers; the core tests (platform, res, model, comm,
# catalog) once more under the thread sanitizer; then the seeded random run of the whole program
# (scripts/robustness.sh, when present) for a minute under the first sanitizers; and finally
# every fuzz target for 30 seconds (scripts/fuzz.sh).
#
# There is no separate unsanitized pass: it would compile and run the same tests a second time,
# and the whole run has to fit in half an hour on a two-core machine.
#
# LUMO_JOBS sets the number of parallel build and test jobs (default: the cores this process may
# use), e.g. LUMO_JOBS=2 to see how long the run takes on a small machine.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${LUMO_JOBS:-$(nproc)}"
"$top/scripts/install-deps.sh"
# Each stage's heading shows the minutes and seconds since the run began.
stage() { printf '== [%dm%02ds] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*"; }
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# gold links the large sanitized test programs faster than the default linker.
linker=()
if command -v ld.gold >/dev/null; then
  linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold)
fi
# Sanitized builds: -Og compiles as fast as no optimisation and runs faster; line tables keep the
# reports' stack traces readable, and assertions stay on.
# Each test program runs all its cases in one process: starting a sanitized program with its Qt
# libraries costs more than most cases, so one process per case would triple the test time.
sanitized=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-Og -g1" -DLUMO_WHOLE_TEST_PROGRAMS=ON
           "${launcher[@]}" "${linker[@]}")

# Every test folder (each tests/<folder> that declares a test program) runs under the address
# and undefined-behaviour sanitizers, widget folders offscreen. The benchmarks are built too, so
# they keep compiling; they are measured by hand from an optimised build (README.md).
folders=()
for list in "$top"/tests/*/CMakeLists.txt; do
  folder="$(basename "$(dirname "$list")")"
  if grep -Eq "lumo_add_test_folder\\($folder([[:space:]]|\\))" "$list"; then
    folders+=("$folder")
  fi
done
stage "${folders[*]} tests under address and undefined-behaviour sanitizers"
cmake -S "$top" -B "$top/build-asan" -G Ninja "${sanitized[@]}" -DLUMO_BENCH=ON \
      -DLUMO_SANITIZE=address,undefined >/dev/null
cmake --build "$top/build-asan" -j "$jobs"
for folder in "${folders[@]}"; do
  if [ ! -d "$top/build-asan/tests/$folder" ]; then
    echo "tests/$folder declares a test program but the build has none" >&2
    exit 1
  fi
done
# One ctest over the whole tree, so a test registered anywhere runs, the folders side by side.
(cd "$top/build-asan" &&
   ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest -j "$jobs" --output-on-failure --timeout 300 --no-tests=error)

stage "core tests under the thread sanitizer"
cmake -S "$top" -B "$top/build-tsan" -G Ninja "${sanitized[@]}" -DLUMO_CORE_ONLY=ON \
      -DLUMO_SANITIZE=thread >/dev/null
cmake --build "$top/build-tsan" -j "$jobs"
(cd "$top/build-tsan" && TSAN_OPTIONS=halt_on_error=1 ctest -j "$jobs" --output-on-failure --timeout 300)

if [ -x "$top/scripts/robustness.sh" ]; then
  stage "random use of the whole program under address and undefined-behaviour sanitizers"
  "$top/scripts/robustness.sh" --seed 1 --seconds 60 --build "$top/build-asan"
fi

stage "fuzz targets"
FUZZ_JOBS="${FUZZ_JOBS:-$jobs}" "$top/scripts/fuzz.sh" 30
stage "done"
