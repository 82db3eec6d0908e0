#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing LUMOedit need.
# Idempotent: quiet and quick when everything is present.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libtinyxml2-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-dejavu-core locales desktop-file-utils)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Number text must not follow the C library locale; the tests check that under a German one.
german_locale() {
  if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  german_locale
  exit 0
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
german_locale
