#!/usr/bin/env bash
# Builds LUMOedit and starts it.
#
# LUMO_JOBS sets the number of parallel build jobs (default: the cores this process may use), as
# it does for scripts/test.sh.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${LUMO_JOBS:-$(nproc)}"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j "$jobs" --target lumoedit
exec "$top/build/src/lumoedit" "$@"
