#!/usr/bin/env bash
# Takes screenshots of LUMOedit running against fake devices on a virtual X display (Xvfb with
# openbox): the main window connected to a device, the send dialog with one pending change, the
# firmware download dialog and Add Devices with the devices it found.
#
#   scripts/screenshots.sh [FOLDER]     (default: docs/)
#
# Writes main-window.png, send-changes.png, download-firmware.png and add-devices.png into
# FOLDER. Installs what it needs (Xvfb, openbox, xdotool and ImageMagick's import) with
# apt-get. Environment:
# LUMO_SHOTS_DISPLAY (display number, default 99), LUMO_SHOTS_SIZE (screen, default 1280x800),
# LUMO_BUILD as for run-with-sim.sh.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$top/docs}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
display=":${LUMO_SHOTS_DISPLAY:-99}"
size="${LUMO_SHOTS_SIZE:-1280x800}"
# shellcheck source=scripts/virtual-display.sh
. "$top/scripts/virtual-display.sh"
install_display_packages imagemagick

work="$(mktemp -d "${TMPDIR:-/tmp}/lumo-shots.XXXXXX")"
cleanup() {
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT
start_virtual_display "$display" "$size"

# A firmware file the download dialog has used before, so that its file box holds one.
firmware="$work/FIRMWARE/LUMO-Rook/lumorook.bib"
mkdir -p "$(dirname "$firmware")"
: >"$firmware"
export LUMO_SIM_SETTINGS="Application\\AutoCloseDownloadDialog=0
[HistoryCombo]
LUMO-Rook=$firmware"

# Devices of types 0, 4 and 1 in the catalog; two more for Add Devices to find.
"$top/scripts/run-with-sim.sh" 0 4 1 new:2 new:3 >"$work/run.log" 2>&1 &
runner_pid=$!

shot() { import -window "$1" -strip "$out/$2"; echo "wrote $out/$2"; }
# Clicks are placed in the program's own units: under QT_SCALE_FACTOR the windows grow by it.
scale="${QT_SCALE_FACTOR:-1}"
clickat() { # window x y [click arguments...]
  local window="$1" x="$2" y="$3"
  shift 3
  xdotool mousemove --window "$window" "$(awk -v v="$x" -v f="$scale" 'BEGIN { printf "%d", v * f }')" \
    "$(awk -v v="$y" -v f="$scale" 'BEGIN { printf "%d", v * f }')" click "$@"
}

main="$(window LUMOedit)"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
# Time to log in and read the device's pages and channels.
sleep 5
shot "$main" main-window.png

# One pending change: a new description on the device page (its field is the page's first).
clickat "$main" 420 140 --repeat 3 1
xdotool type --delay 20 "Studio A"
xdotool key Tab
sleep 0.5
xdotool key F10
send="$(window "Send Changes")"
sleep 1
shot "$send" send-changes.png
xdotool key Escape
sleep 1

xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key ctrl+shift+d
download="$(window "Download Firmware")"
sleep 1
# The file box takes the file used before.
clickat "$download" 300 269 1
xdotool key Down
sleep 0.5
shot "$download" download-firmware.png
xdotool key Escape
sleep 1

xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key ctrl+a
add="$(window "Add Devices")"
# Time for the broadcast to be answered; then the first device found shows its information.
sleep 3
clickat "$add" 95 84 1
sleep 0.5
shot "$add" add-devices.png
xdotool key Escape
