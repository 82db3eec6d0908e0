# shellcheck shell=bash
# Shared by the scripts that run LUMOedit on a virtual X display (Xvfb with openbox) against the
# fake devices of run-with-sim.sh; sourced, not run. They keep their files in $work and set
# runner_pid to the run-with-sim.sh they start.
xvfb_pid="" wm_pid="" runner_pid=""
: "${work:?the sourcing script sets work}"

# Starts the display (":N") at a size ("WxH") with its window manager.
start_virtual_display() {
    Xvfb "$1" -screen 0 "${2}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY="$1"
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
}

# Ends the program run-with-sim.sh started, the window manager and the display.
stop_virtual_display() {
    local program
    if [ -n "$runner_pid" ]; then
        program="$(pgrep -P "$runner_pid" -x lumoedit || true)"
        # A process that already ended must not stop the cleanup under set -e.
        [ -z "$program" ] || kill "$program" 2>/dev/null || true
        wait "$runner_pid" 2>/dev/null || true
    fi
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}

# The visible top-level window whose title starts with TITLE (waits up to 30 s).
window() {
    local id
    for _ in $(seq 300); do
        id="$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | tail -1 || true)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window \"$1\"" >&2
    cat "$work/run.log" >&2
    return 1
}
