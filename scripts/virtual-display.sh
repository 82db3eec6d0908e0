# shellcheck shell=bash
# Shared by the scripts that run LUMOedit on a virtual X display (Xvfb with openbox) against the
# fake devices of run-with-sim.sh; sourced, not run. They keep their files in $work and set
# runner_pid to the run-with-sim.sh they start.
xvfb_pid="" wm_pid="" runner_pid=""

# The Debian packages of the display, its window manager and the key presser, and the packages
# given, installed with apt-get as scripts/install-deps.sh installs the build's: quiet and quick
# when everything is present.
install_display_packages() {
    local packages=(xvfb openbox xdotool "$@") missing=() p sudo=""
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Starts the display (":N") at a size ("WxH") with its window manager.
start_virtual_display() {
    : "${work:?the sourcing script sets work}"
    Xvfb "$1" -screen 0 "${2}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY="$1"
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
}

# Ends the program run-with-sim.sh started, the window manager and the display.
stop_virtual_display() {
    local program pid
    if [ -n "$runner_pid" ]; then
        program="$(pgrep -P "$runner_pid" -x lumoedit || true)"
        # A process that already ended must not stop the cleanup under set -e.
        [ -z "$program" ] || kill "$program" 2>/dev/null || true
        wait "$runner_pid" 2>/dev/null || true
    fi
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    # Only what this started: a sourcing script's other helpers end in its own order.
    for pid in $wm_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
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
