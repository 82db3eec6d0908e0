#!/usr/bin/env bash
# Presses keys in LUMOedit on a virtual X display, against fake devices, and prints after each
# key what a screen reader is told took the focus, as the desktop's accessibility bus (AT-SPI)
# tells it: role, name, the labels it is labelled by and the named object it lies in; and
# the names the focused control is given while it keeps the focus (a combo box's new value).
#
#   scripts/screen-reader-focus.sh [KEY...]     (xdotool key names; default: F6, then Tab
#                                                 round the form view and Shift+Tab back)
#
# The word "read" among the keys presses nothing: it prints every label shown in the window
# that holds the focus, as a reader reading the window hears them (a label that shows a value
# with the caption it is labelled by).
#
# Installs what it needs with apt-get: Xvfb, openbox, xdotool, a session bus (dbus-run-session),
# the accessibility bus (at-spi2-core) and its binding for the system's /usr/bin/python3
# (python3-pyatspi). Environment: LUMO_SHOTS_DISPLAY (display number, default 99),
# LUMO_BUILD as for run-with-sim.sh, LUMO_FOCUS_DEVICES the fake devices as run-with-sim.sh takes
# them (default "0 4 1"; "new:4" is one left out of the catalog, for Add Devices' Search page);
# the SNMP and authentication pages are shown.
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
read -r -a devices <<<"${LUMO_FOCUS_DEVICES:-0 4 1}"
"$top/scripts/run-with-sim.sh" "${devices[@]}" >"$work/run.log" 2>&1 &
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
READ = "read"
heard = []
log = []
focus = {"object": None}


def labels(accessible):
    """The names of what the object is labelled by, as a reader follows the relation."""
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [f"'{relation.getTarget(i).name}'" for i in range(relation.getNTargets())]
    return names


def told(accessible):
    """Role, name and labels, as a reader speaks the object."""
    text = f"{accessible.getRoleName()} '{accessible.name}'"
    labelled = labels(accessible)
    return text + (" labelled " + ", ".join(labelled) if labelled else "")


def describe(accessible):
    try:
        text = told(accessible)
        parent = accessible.parent
        while parent is not None and not parent.name:
            parent = parent.parent
        return text + (f" in {parent.getRoleName()} '{parent.name}'" if parent else "")
    except Exception as error:  # the object went while it was read
        return f"<gone: {error}>"


def focused(event):
    if event.detail1 == 1:
        focus["object"] = event.source
        heard.append(describe(event.source))


def renamed(event):
    # A reader drops the name it held and reads the new one; the focused control's is printed.
    if focus["object"] is not None and event.source == focus["object"]:
        try:
            heard.append(f"name now '{event.source.name}'")
        except Exception as error:
            heard.append(f"<gone: {error}>")


def shown_labels(accessible):
    """Every label shown under the object, in the order a reader reads the window."""
    found = []
    try:
        for child in accessible:
            if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if child.getRole() == pyatspi.ROLE_LABEL:
                found.append(told(child))
            found += shown_labels(child)
    except Exception as error:
        found.append(f"<gone: {error}>")
    return found


def read_window():
    window = focus["object"]
    while window is not None and window.parent is not None and \
            window.parent.getRole() != pyatspi.ROLE_APPLICATION:
        window = window.parent
    return shown_labels(window) if window is not None else []


def press_next(state={"next": 0}):
    if state["next"] > 0:
        log.append((keys[state["next"] - 1], list(heard)))
    heard.clear()
    if state["next"] >= len(keys):
        pyatspi.Registry.stop()
        return False
    if keys[state["next"]] == READ:
        heard.extend(read_window())
    else:
        subprocess.run(["xdotool", "key", "--clearmodifiers", keys[state["next"]]], check=False)
    state["next"] += 1
    return True


pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
# A reader listens to the names that change, and so the names it holds follow them.
pyatspi.Registry.registerEventListener(renamed, "object:property-change:accessible-name")
GLib.timeout_add(700, press_next)
pyatspi.Registry.start()
for key, said in log:
    if not said:
        said = ["(nothing)" if key == READ else "(no focus change)"]
    print(f"{key:10s} -> " + ("\n" + " " * 14 if key == READ else " | ").join(said))
PY
