#!/usr/bin/env bash
# Builds everything and runs all tests: once normally; then the core tests (platform, res,
# model, comm, catalog) and the widget tests of the Qt adapters, the grid control and the
# program's grids again under the address and undefined-behaviour sanitizers; the core tests
# once more under the thread sanitizer; and finally every fuzz target for 30 seconds
# (scripts/fuzz.sh).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$top/scripts/install-deps.sh"
# Each stage's heading shows the minutes and seconds since the run began.
stage() { printf '== [%dm%02ds] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*"; }
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

stage "build and test"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_BENCH=ON \
      "${launcher[@]}" >/dev/null
cmake --build "$top/build" -j "$jobs"
(cd "$top/build" && ctest -j "$jobs" --output-on-failure --timeout 300)

# The test folders run under the address and undefined-behaviour sanitizers. Widget folders
# run offscreen like the plain tests; controls and app join once they are clean under them.
asan_folders=(platform res model comm catalog qtplatform grid editing)
stage "${asan_folders[*]} tests under address and undefined-behaviour sanitizers"
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DLUMO_SANITIZE=address,undefined "${launcher[@]}" >/dev/null
asan_targets=()
for folder in "${asan_folders[@]}"; do
  asan_targets+=("test_$folder")
done
cmake --build "$top/build-asan" -j "$jobs" --target "${asan_targets[@]}"
for folder in "${asan_folders[@]}"; do
  (cd "$top/build-asan/tests/$folder" &&
     ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest -j "$jobs" --output-on-failure --timeout 300)
done

stage "core tests under the thread sanitizer"
cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMO_CORE_ONLY=ON \
      -DLUMO_SANITIZE=thread "${launcher[@]}" >/dev/null
cmake --build "$top/build-tsan" -j "$jobs"
(cd "$top/build-tsan" && TSAN_OPTIONS=halt_on_error=1 ctest -j "$jobs" --output-on-failure --timeout 300)

stage "fuzz targets"
"$top/scripts/fuzz.sh" 30
stage "done"
