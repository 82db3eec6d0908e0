#!/usr/bin/env bash
# Builds every libFuzzer target with clang and the address and undefined-behaviour sanitizers,
# and runs each for a given time, starting from its seed corpus.
#
#   scripts/fuzz.sh [seconds per target (default 30)] [target ...]
#
# Targets: every fuzz/<name>.cmake is one (found by glob, so a new file is picked up); it
# declares the target with lumo_add_fuzzer(<name> ...), built as fuzz_<name>.
#
# Seeds: the same fuzz/<name>.cmake declares the target's seed generator with
#   lumo_add_fuzz_seeds(<name> ${CMAKE_CURRENT_LIST_DIR}/<name>_seeds.cpp DEPS ...)
# <name>_seeds.cpp defines WriteSeeds() (fuzz/fuzzseeds.h) and calls Seed(name, bytes) for each
# input, made by the subject's own writers (the program's file writers, the fake device's
# replies) and put in the fuzz target's input format (for instance a leading switch byte). This
# script runs fuzz_<name>_seeds into build-fuzz/seeds/<name> before fuzzing; a target without a
# generator starts from nothing and is reported so.
#
# Targets run side by side, FUZZ_JOBS at a time (default: half the cores; LUMO_JOBS, as in
# scripts/test.sh, sets the cores for the build and that default). Inputs that reach new
# code are kept in build-fuzz/corpus/<name> for later runs; a crash leaves its input in
# build-fuzz/artifacts/<name>/ and makes the script fail.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
shift || true
"$top/scripts/install-deps.sh" --fuzz

build="$top/build-fuzz"
cores="${LUMO_JOBS:-$(nproc)}"
jobs="${FUZZ_JOBS:-$(((cores + 1) / 2))}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

echo "== building the fuzz targets"
# -O1 with line tables: libFuzzer's usual build, quick to compile, fast enough to fuzz, and its
# crash reports still name files and lines.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "${launcher[@]}" -DLUMO_FUZZ=ON \
      -DLUMO_CORE_ONLY=ON -DLUMO_TESTS=OFF -DLUMO_SANITIZE=address,undefined >/dev/null
cmake --build "$build" -j "$cores"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for list in "$top"/fuzz/*.cmake; do
    targets+=("$(basename "$list" .cmake)")
  done
fi

run_target() {
  local name="$1"
  local seeds="$build/seeds/$name" corpus="$build/corpus/$name" artifacts="$build/artifacts/$name"
  local log="$build/logs/$name.log"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$artifacts" "$(dirname "$log")"
  local generator="$build/fuzz/fuzz_${name}_seeds"
  if [ -x "$generator" ]; then
    "$generator" "$seeds" >/dev/null
  else
    echo "note: $name has no seed generator (lumo_add_fuzz_seeds in fuzz/$name.cmake)" >"$log.note"
  fi
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds" >"$log" 2>&1
}

# One line per target from libFuzzer's closing statistics.
report() {
  local name="$1" status="$2" log="$build/logs/$1.log"
  local seeds runs speed added cov
  seeds="$(find "$build/seeds/$name" -type f | wc -l)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  added="$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  printf '%-14s %6s %12s %10s %8s %8s %8s  %s\n' "$name" "$seeds" "${runs:-?}" "${speed:-?}" \
         "${added:-?}" "${cov:-?}" "$(find "$build/corpus/$name" -type f | wc -l)" "$status"
  [ -f "$log.note" ] && cat "$log.note" && rm -f "$log.note"
  return 0
}

echo "== fuzzing ${#targets[@]} targets for ${seconds} s each, $jobs at a time"
declare -A pids
failed=0
for name in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$name" ]; then
    echo "no fuzz target fuzz_$name" >&2
    failed=1
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  run_target "$name" &
  pids[$name]=$!
done

printf '%-14s %6s %12s %10s %8s %8s %8s  %s\n' target seeds runs "runs/s" new cov corpus result
for name in "${!pids[@]}"; do
  if wait "${pids[$name]}"; then
    report "$name" ok
  else
    report "$name" FAILED
    failed=1
    tail -40 "$build/logs/$name.log" >&2
  fi
done
exit "$failed"
