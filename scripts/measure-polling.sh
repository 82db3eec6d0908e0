#!/usr/bin/env bash
# Measures LUMOedit while it polls fake devices: the CPU time it takes (per cent of one core)
# and its resident memory at the start and the end of the period, sampled every minute.
#
#   scripts/measure-polling.sh SECONDS [DEVICE...]
#     DEVICE as for run-with-sim.sh (default: one device of type 0); LUMO_SIM_ABSENT=N adds N
#     catalog devices that never answer. The window connects to the first device.
#
# The program runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; the first
# WARMUP seconds (default 10) are not counted.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?seconds}"
shift
[ $# -gt 0 ] || set -- 0
warmup="${WARMUP:-10}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

"$top/scripts/run-with-sim.sh" "$@" >/dev/null 2>"${TMPDIR:-/tmp}/measure-polling.$$.log" &
runner=$!
program=""
for _ in $(seq 300); do
    program="$(pgrep -P "$runner" -x lumoedit || true)"
    [ -n "$program" ] && break
    sleep 0.1
done
[ -n "$program" ] || { echo "the program did not start" >&2; kill "$runner"; exit 1; }

ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$program/status"; }
hz="$(getconf CLK_TCK)"

sleep "$warmup"
start_ticks="$(ticks)"
start_rss="$(rss)"
echo "rss at start: ${start_rss} kB"
elapsed=0
while [ "$elapsed" -lt "$seconds" ]; do
    step=$(( seconds - elapsed < 60 ? seconds - elapsed : 60 ))
    sleep "$step"
    elapsed=$(( elapsed + step ))
    echo "after ${elapsed} s: rss $(rss) kB, cpu $(( ($(ticks) - start_ticks) * 1000 / hz )) ms"
done
end_ticks="$(ticks)"
end_rss="$(rss)"
cpu_ms=$(( (end_ticks - start_ticks) * 1000 / hz ))
awk -v ms="$cpu_ms" -v s="$seconds" -v a="$start_rss" -v b="$end_rss" 'BEGIN {
    printf "cpu: %d ms in %d s = %.3f %% of one core\n", ms, s, ms / (s * 10)
    printf "rss: %d kB at start, %d kB at end (%+d kB)\n", a, b, b - a }'

kill "$program"
wait "$runner" 2>/dev/null || true
rm -f "${TMPDIR:-/tmp}/measure-polling.$$.log"
