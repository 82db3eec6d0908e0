#!/usr/bin/env bash
# Installs what the program needs and configures an optimised build of it in the directory
# given (default build/), so that every script that starts the program can build it from a
# fresh clone.
#
#   scripts/configure-build.sh [BUILD-DIRECTORY]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build}"
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
