#!/usr/bin/env bash
# Builds LUMOedit and starts it.
#
# LUMO_JOBS sets the number of parallel build jobs (default: the cores this process may use), as
# it does for scripts/test.sh.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${LUMO_JOBS:-$(nproc)}"
"$top/scripts/configure-build.sh" "$top/build"
cmake --build "$top/build" -j "$jobs" --target lumoedit
exec "$top/build/src/lumoedit" "$@"
