#!/usr/bin/env bash
# Measures LUMOedit while it polls fake devices, side by side with the bare client
# (lumo_bareclient: the program's own session and presence poller over the same catalog,
# without windows), which sends the same requests on the same schedule to the same devices.
# Reports the CPU time of each side in CPU-seconds per wall minute, their ratio, and the
# program's resident memory at the start and the end of the period, sampled every minute.
#
#   scripts/measure-polling.sh SECONDS [DEVICE...]
#     DEVICE as for run-with-sim.sh (default: one device of type 0); LUMO_SIM_ABSENT=N adds N
#     catalog devices that never answer. Both sides connect to the first device.
#
# The program runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; the first
# WARMUP seconds (default 10) are not counted. LUMO_BUILD names the build directory (default
# build/; measure an optimised build).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMO_BUILD:-$top/build}"
seconds="${1:?seconds}"
shift
[ $# -gt 0 ] || set -- 0
warmup="${WARMUP:-10}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

if [ "${LUMO_SIM_NOBUILD:-0}" != 1 ]; then
    # A fresh clone has no build yet: it is configured as scripts/run.sh does.
    [ -f "$build/CMakeCache.txt" ] || "$top/scripts/configure-build.sh" "$build"
    cmake --build "$build" --target lumo_bareclient >/dev/null
fi

log="${TMPDIR:-/tmp}/measure-polling.$$.log"
bare_out="${TMPDIR:-/tmp}/measure-polling.$$.bare"
"$top/scripts/run-with-sim.sh" "$@" >/dev/null 2>"$log" &
runner=$!
program=""
bare=""
cleanup() {
    [ -n "$bare" ] && kill "$bare" 2>/dev/null && wait "$bare" 2>/dev/null
    [ -n "$program" ] && kill "$program" 2>/dev/null
    wait "$runner" 2>/dev/null || true
    rm -f "$log" "$bare_out"
}
trap cleanup EXIT

for _ in $(seq 300); do
    program="$(pgrep -P "$runner" -x lumoedit || true)"
    [ -n "$program" ] && break
    sleep 0.1
done
[ -n "$program" ] || { echo "the program did not start" >&2; cat "$log" >&2; exit 1; }

# The bare client reads the catalog that the program was given.
config="$(tr '\0' '\n' <"/proc/$program/environ" | sed -n 's/^XDG_CONFIG_HOME=//p')"
catalog="$(dirname "$config")/catalog/Catalog.lmc"
"$build/tests/sim/lumo_bareclient" --catalog "$catalog" >"$bare_out" &
bare=$!
for _ in $(seq 100); do grep -q '^ready$' "$bare_out" 2>/dev/null && break; sleep 0.1; done
grep -q '^ready$' "$bare_out" || { echo "the bare client did not start" >&2; exit 1; }

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$program/status"; }
hz="$(getconf CLK_TCK)"
cpu_ms() { echo $(( ($(ticks "$1") - $2) * 1000 / hz )); }

sleep "$warmup"
start_program="$(ticks "$program")"
start_bare="$(ticks "$bare")"
start_rss="$(rss)"
echo "rss at start: ${start_rss} kB"
elapsed=0
while [ "$elapsed" -lt "$seconds" ]; do
    step=$(( seconds - elapsed < 60 ? seconds - elapsed : 60 ))
    sleep "$step"
    elapsed=$(( elapsed + step ))
    echo "after ${elapsed} s: rss $(rss) kB, cpu $(cpu_ms "$program" "$start_program") ms," \
         "bare client cpu $(cpu_ms "$bare" "$start_bare") ms"
done
program_ms="$(cpu_ms "$program" "$start_program")"
bare_ms="$(cpu_ms "$bare" "$start_bare")"
end_rss="$(rss)"
awk -v p="$program_ms" -v b="$bare_ms" -v s="$seconds" -v a="$start_rss" -v e="$end_rss" 'BEGIN {
    printf "cpu: %d ms in %d s = %.3f %% of one core\n", p, s, p / (s * 10)
    printf "program:     %.3f cpu-s per wall minute\n", p / 1000 * 60 / s
    printf "bare client: %.3f cpu-s per wall minute\n", b / 1000 * 60 / s
    if (b > 0) printf "ratio:       %.2f\n", p / b; else print "ratio:       (bare client used no cpu)"
    printf "rss: %d kB at start, %d kB at end (%+d kB)\n", a, e, e - a }'
