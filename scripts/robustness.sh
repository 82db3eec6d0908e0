#!/usr/bin/env bash
# The robustness run: builds lumo_robust under the address and undefined-behaviour sanitizers
# and runs the whole program, offscreen, under seeded random input against fake devices (one of
# them misbehaving), once per seed for the given seconds each. Any sanitizer report, crash,
# hang or lost pending change fails the run and names the seed and the step.
#
#   scripts/robustness.sh --seed N[,N...] --seconds S --build DIR
#
# DIR is configured when it has no CMakeCache.txt yet (Debug, -DLUMO_SANITIZE=address,undefined,
# ccache when present); an existing build directory is used as it is configured. Only
# lumo_robust is built there. Each seed's output goes to DIR/robust/seed-N.log as well.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  echo "usage: $0 --seed N[,N...] --seconds S --build DIR" >&2
  exit 2
}

seeds="" seconds="" build=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) [ $# -ge 2 ] || usage; seeds="$2"; shift 2 ;;
    --seconds) [ $# -ge 2 ] || usage; seconds="$2"; shift 2 ;;
    --build) [ $# -ge 2 ] || usage; build="$2"; shift 2 ;;
    *) usage ;;
  esac
done
[ -n "$seeds" ] && [ -n "$seconds" ] && [ -n "$build" ] || usage
[[ "$seeds" =~ ^[0-9]+(,[0-9]+)*$ ]] || usage
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || usage

if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DLUMO_SANITIZE=address,undefined "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "${LUMO_JOBS:-$(nproc)}" --target lumo_robust

program="$build/tests/robust/lumo_robust"
mkdir -p "$build/robust"
failed=()
IFS=, read -r -a seed_list <<<"$seeds"
for seed in "${seed_list[@]}"; do
  log="$build/robust/seed-$seed.log"
  echo "== robustness run, seed $seed, $seconds s"
  status=0
  QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}" \
    "$program" --seed "$seed" --seconds "$seconds" 2>&1 | tee "$log" || status=$?
  if [ "$status" -ne 0 ] || grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error:' \
       -e 'ERROR: LeakSanitizer' "$log"; then
    echo "== seed $seed FAILED (exit $status); log: $log" >&2
    failed+=("$seed")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== robustness run failed for seed(s) ${failed[*]}" >&2
  exit 1
fi
echo "== robustness run clean for seed(s) ${seed_list[*]}"
