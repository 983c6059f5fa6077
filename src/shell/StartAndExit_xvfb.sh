#!/usr/bin/env bash
# Starts the real program on a private X display and leaves it as a user does (after checking that
# the display does not start over between clients):
#   1. a start in a new account (no ~/.local/share), File > Exit once the main window is up: the
#      process ends, the settings file is in the data folder it made, nothing on standard error
#      about timers; the main window has an icon;
#   2. a second start shows its main window (no running instance is left to hand over to), and
#      File > Exit while the splash is still up ends that process too.
# Usage: StartAndExit_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb or xdotool.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
require_tools Xvfb xdotool
start_private_session

run=0
start_program() {
    run=$((run + 1))
    app_err="$work/app$run.err"
    "$program" >"$work/app.out" 2>"$work/app$run.err" &
    app_pid=$!
}

# The visible windows of the program, one "id width" a line.
windows() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        echo "$w $(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
    done
}

# Waits until the main window (the one wider than 600 pixels) is on screen; prints its id and the
# number of visible windows then.
_main_up() {
    local list main
    list=$(windows)
    main=$(echo "$list" | awk '$2 > 600 { print $1; exit }')
    [ -n "$main" ] && echo "$main $(echo "$list" | grep -c .)"
}
wait_main_window() { wait_until _main_up && kill -0 "$app_pid" 2>/dev/null; }

# 0. The display keeps its state when its last client leaves: a server that starts over then turns
#    the next client away for a moment, and a start at that moment aborted before its window showed.
if command -v xprop >/dev/null 2>&1; then
    xprop -root -f QUILLORA_PROBE 8s -set QUILLORA_PROBE kept
    xprop -root QUILLORA_PROBE 2>/dev/null | grep -q '"kept"' ||
        fail "the X server started over when its last client left"
fi

# 1. File > Exit with the main window up, the splash gone.
start_program
read -r main count < <(wait_main_window) || fail "the first start showed no main window"
# The splash goes.
_one_window() { [ "$(windows | grep -c .)" -le 1 ]; }
wait_until _one_window
# The main window carries the program's icon for the desktop's task list.
if command -v xprop >/dev/null 2>&1; then
    xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -q "_NET_WM_ICON(CARDINAL)" ||
        fail "the main window has no icon"
fi
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ -f "$HOME/.local/share/Brackwell/Quillora.ini" ] || fail "no settings file in the data folder"
grep -q "QBasicTimer" "$work/app1.err" && fail "timer warnings on standard error"

# 2. A new start shows its window; File > Exit while the splash is still up.
start_program
read -r main count < <(wait_main_window) || fail "the second start showed no main window"
[ "$count" -ge 2 ] || echo "note: the splash had gone before the exit was sent"
file_exit "$main"
wait_gone || fail "the process is still running after an exit during the splash"
grep -q "QBasicTimer" "$work/app2.err" && fail "timer warnings on standard error"

echo "passed"
exit 0
