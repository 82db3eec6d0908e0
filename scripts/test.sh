#!/usr/bin/env bash
# Builds everything and runs all tests: once normally, then the core tests (platform, res,
# model, comm: no Qt) again under the address and undefined-behaviour sanitizers and once more
# under the thread sanitizer.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$top/scripts/install-deps.sh"

echo "== build and test"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_BENCH=ON >/dev/null
cmake --build "$top/build" -j "$jobs"
(cd "$top/build" && ctest -j "$jobs" --output-on-failure --timeout 300)

echo "== core tests under address and undefined-behaviour sanitizers"
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMO_CORE_ONLY=ON \
      -DLUMO_SANITIZE=address,undefined >/dev/null
cmake --build "$top/build-asan" -j "$jobs"
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest -j "$jobs" --output-on-failure --timeout 300)

echo "== core tests under the thread sanitizer"
cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMO_CORE_ONLY=ON \
      -DLUMO_SANITIZE=thread >/dev/null
cmake --build "$top/build-tsan" -j "$jobs"
(cd "$top/build-tsan" && TSAN_OPTIONS=halt_on_error=1 ctest -j "$jobs" --output-on-failure --timeout 300)
