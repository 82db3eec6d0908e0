#!/usr/bin/env bash
# Runs LUMOedit against fake devices, with settings, catalog and data of its own in a temporary
# directory (the user's own settings stay untouched). The first device is the one the window
# shows and connects to at start.
#
#   scripts/run-with-sim.sh [DEVICE...] [-- PROGRAM-OPTION...]
#     DEVICE  a device type 0 to 4 (on a free 127.2.0.x) or ADDRESS=TYPE; default: 0 4 1;
#             with "new:" before it the device is left out of the catalog, for Add Devices
#             to find (the program broadcasts to 127.255.255.255, where the devices listen)
#
# Environment: LUMO_BUILD (build directory, default build/), LUMO_JOBS (parallel build jobs,
# default: the cores this process may use, as scripts/run.sh), LUMO_SIM_NOBUILD=1 runs the
# programs found there without building them first, LUMO_SIM_KEEP=1 keeps the temporary directory,
# LUMO_SIM_ABSENT=N adds N catalog devices that never answer, LUMO_SIM_SETTINGS adds lines to
# the [Settings] section (e.g. "Devices\HideAuthTable=0"; lines after a "[Section]" line of
# its own go into that section).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMO_BUILD:-$top/build}"

devices=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do devices+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
[ ${#devices[@]} -gt 0 ] || devices=(0 4 1)

if [ "${LUMO_SIM_NOBUILD:-0}" != 1 ]; then
    # A fresh clone has no build yet: it is configured as scripts/run.sh does.
    [ -f "$build/CMakeCache.txt" ] || "$top/scripts/configure-build.sh" "$build"
    cmake --build "$build" -j "${LUMO_JOBS:-$(nproc)}" --target lumoedit lumo_simdevices >/dev/null
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/lumo-sim.XXXXXX")"
sim_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    [ "${LUMO_SIM_KEEP:-0}" = 1 ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config/Rzmyzg" "$work/data" "$work/runtime" "$work/catalog"
chmod 700 "$work/runtime"

"$build/tests/sim/lumo_simdevices" --catalog "$work/catalog/Catalog.lmc" \
    --absent "${LUMO_SIM_ABSENT:-0}" "${devices[@]}" >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 100); do grep -q '^ready$' "$work/sim.out" 2>/dev/null && break; sleep 0.1; done
grep -q '^ready$' "$work/sim.out" || { echo "fake devices did not start" >&2; exit 1; }
cat "$work/sim.out" >&2

first="$(grep -v -e ' new$' -e '^ready$' "$work/sim.out" | head -1 | cut -d' ' -f1)"
IFS=. read -r a b c d <<<"$first"
cat >"$work/config/Rzmyzg/LUMOedit.ini" <<INI
[Settings]
Devices\\LastDevice=$(( (a << 24) | (b << 16) | (c << 8) | d ))
Devices\\AutoConnect=1
Directories\\DeviceCatalogDirectory=$work/catalog
Directories\\DeviceFilesDirectory=$work/data/SETUPS
Directories\\FirmwareFilesDirectory=$work/data/FIRMWARE
${LUMO_SIM_SETTINGS:-}
INI

LUMO_DISCOVERY_BROADCAST=127.255.255.255 \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
    "$build/src/lumoedit" -nologo "$@"
