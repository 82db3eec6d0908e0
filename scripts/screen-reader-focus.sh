#!/usr/bin/env bash
# Presses keys in LUMOedit on a virtual X display, against fake devices, and prints after each
# key what a screen reader is told took the focus, as the desktop's accessibility bus (AT-SPI)
# tells it: role, name and the named object it lies in.
#
#   scripts/screen-reader-focus.sh [KEY...]     (xdotool key names; default: F6, then Tab
#                                                 round the form view and Shift+Tab back)
#
# Installs what it needs with apt-get: Xvfb, openbox, xdotool, a session bus (dbus-run-session),
# the accessibility bus (at-spi2-core) and its binding for the system's /usr/bin/python3
# (python3-pyatspi). Environment: LUMO_SHOTS_DISPLAY (display number, default 99),
# LUMO_BUILD as for run-with-sim.sh; the SNMP and authentication pages are shown.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
display=":${LUMO_SHOTS_DISPLAY:-99}"
# shellcheck source=scripts/virtual-display.sh
. "$top/scripts/virtual-display.sh"
[ -n "${LUMO_FOCUS_IN_SESSION:-}" ] || install_display_packages dbus-daemon at-spi2-core python3-pyatspi

if [ $# -eq 0 ]; then
    keys=(F6)
    for _ in $(seq 50); do keys+=(Tab); done
    keys+=(shift+F6)
    for _ in $(seq 52); do keys+=(shift+Tab); done
    set -- "${keys[@]}"
fi

# The rest runs inside a session bus of its own, which the accessibility bus joins.
if [ -z "${LUMO_FOCUS_IN_SESSION:-}" ]; then
    LUMO_FOCUS_IN_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/lumo-focus.XXXXXX")"
bus_pid=""
cleanup() {
    # The accessibility bus first: the display's end waits for what it started.
    [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
    [ -z "$bus_pid" ] || wait "$bus_pid" 2>/dev/null || true
    stop_virtual_display
    rm -rf "$work"
}
trap cleanup EXIT
start_virtual_display "$display" 1400x1000
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
sleep 1

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LUMO_SIM_SETTINGS='Devices\HideSNMPConfig=0
Devices\HideAuthTable=0'
"$top/scripts/run-with-sim.sh" 0 4 1 >"$work/run.log" 2>&1 &
runner_pid=$!
main="$(window LUMOedit)"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
# Time to log in and read the device's pages.
sleep 6

/usr/bin/python3 - "$@" <<'PY'
import subprocess
import sys

import pyatspi
from gi.repository import GLib

keys = sys.argv[1:]
heard = []
log = []


def describe(accessible):
    try:
        text = f"{accessible.getRoleName()} '{accessible.name}'"
        parent = accessible.parent
        while parent is not None and not parent.name:
            parent = parent.parent
        return text + (f" in {parent.getRoleName()} '{parent.name}'" if parent else "")
    except Exception as error:  # the object went while it was read
        return f"<gone: {error}>"


def focused(event):
    if event.detail1 == 1:
        heard.append(describe(event.source))


def press_next(state={"next": 0}):
    if state["next"] > 0:
        log.append((keys[state["next"] - 1], list(heard)))
    heard.clear()
    if state["next"] >= len(keys):
        pyatspi.Registry.stop()
        return False
    subprocess.run(["xdotool", "key", "--clearmodifiers", keys[state["next"]]], check=False)
    state["next"] += 1
    return True


pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
# A reader listens to the names that change, and so the names it holds follow them.
pyatspi.Registry.registerEventListener(lambda event: None, "object:property-change:accessible-name")
GLib.timeout_add(700, press_next)
pyatspi.Registry.start()
for key, told in log:
    print(f"{key:10s} -> " + (" | ".join(told) if told else "(no focus change)"))
PY
