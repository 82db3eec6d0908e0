#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing LUMOedit need.
# Idempotent: quiet and quick when everything is present.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libtinyxml2-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-dejavu-core)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
