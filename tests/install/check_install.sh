#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, checks that the program, its release notes,
# desktop entry and icons land in their XDG places, and starts the installed program offscreen
# with a language pack placed in the installed data directory: the program must keep running,
# read that pack (its bad line is reported with the pack's installed path) and make its data
# folders in the user's data directory.
#
#   check_install.sh <build dir> <bin dir> <program data dir> <data dir>   (dirs relative to prefix)
set -euo pipefail
build="$1" bindir="$2" programdata="$3" datadir="$4"
work="$(mktemp -d)"
program=""
# A run cut short (a failed step, the test's timeout) must not leave the program running.
trap '[ -z "$program" ] || kill "$program" 2>/dev/null; rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

failures=0
expect_file() {
  if [ ! -s "$prefix/$1" ]; then
    echo "missing after install: $1" >&2
    failures=$((failures + 1))
  fi
}
expect_file "$bindir/lumoedit"
expect_file "$programdata/WHATSNEW.HTML"
expect_file "$datadir/applications/lumoedit.desktop"
expect_file "$datadir/icons/hicolor/scalable/apps/lumoedit.svg"
for size in 16 24 32 48 64 128 256; do
  expect_file "$datadir/icons/hicolor/${size}x${size}/apps/lumoedit.png"
done
if [ ! -x "$prefix/$bindir/lumoedit" ]; then
  echo "the installed program is not executable" >&2
  failures=$((failures + 1))
fi
desktop="$prefix/$datadir/applications/lumoedit.desktop"
if [ -f "$desktop" ]; then
  grep -qx 'Exec=lumoedit' "$desktop" || { echo "desktop entry: wrong Exec" >&2; failures=$((failures + 1)); }
  grep -qx 'Icon=lumoedit' "$desktop" || { echo "desktop entry: wrong Icon" >&2; failures=$((failures + 1)); }
  if command -v desktop-file-validate >/dev/null; then
    # Some errors are still only printed, with a zero exit status.
    if ! report="$(desktop-file-validate "$desktop" 2>&1)" || grep -q 'error:' <<<"$report"; then
      echo "$report" >&2
      failures=$((failures + 1))
    fi
  fi
fi
[ "$failures" -eq 0 ] || exit 1

# The program runs with settings, data and runtime directories of its own, away from the user's
# and from every XDG data directory that could hold a pack, so only the installed one can be read.
mkdir -p "$work/home" "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
pack="$prefix/$programdata/lumres1031.txt"
printf '2005=Installiert\nthis line is no text\n' >"$pack"
env -i PATH="$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/none" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
    "$prefix/$bindir/lumoedit" -nologo -l 1031 >"$work/out.log" 2>&1 &
program=$!
# The pack is read at start-up; a slow machine gets its time, a program that ends does not.
read_pack=false
for _ in $(seq 1200); do
  if grep -qF "$pack:2: not \"identifier=text\"" "$work/out.log"; then
    read_pack=true
    break
  fi
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
sleep 1
running=false
if kill -0 "$program" 2>/dev/null; then
  running=true
  kill "$program"
fi
wait "$program" || true
program=""
if ! $running; then
  echo "the installed program ended on its own instead of running:" >&2
  cat "$work/out.log" >&2
  exit 1
fi
if ! $read_pack; then
  echo "the installed program did not read the language pack in $prefix/$programdata:" >&2
  cat "$work/out.log" >&2
  exit 1
fi
# The default catalog, setup-file and firmware folders are made in the user's data directory,
# never beside the installed program, though its folder can be written.
for folder in CATALOG SETUPS FIRMWARE; do
  if [ -e "$prefix/$bindir/$folder" ] || [ ! -d "$work/data/Rzmyzg/LUMOedit/$folder" ]; then
    echo "the installed program did not make $folder in $work/data/Rzmyzg/LUMOedit alone:" >&2
    ls "$prefix/$bindir" "$work/data" >&2
    exit 1
  fi
done
echo "installed tree and program: good"
