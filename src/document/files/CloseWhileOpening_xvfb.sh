#!/usr/bin/env bash
# Closes the real program through the window manager (Alt+F4, which asks the main window to close
# as its close box does) while a picture opens, on a private X display, as a user who opened the
# wrong picture does: the document window's activation and load yield to the event loop, and the
# close that arrives there waits for them. Three ways, each several rounds: the program started
# with a photo of 2000 x 2000 and closed as soon as its main window shows; the same with a GIF of
# 20 x 22; and File > Open of the photo, the path typed and taken with Return, closed as soon as
# the file dialog has gone and the main window has the keyboard back. The program runs on one core beside two busy loops (the
# close then lands inside the load more often). Every round must end the program with status 0,
# having written its settings as at any exit.
# Usage: CloseWhileOpening_xvfb.sh PATH-TO-quillora. QUILLORA_CLOSE_ROUNDS sets the rounds of each
# way (4). Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import taskset
start_private_session
app_err="$work/app.err"
rounds=${QUILLORA_CLOSE_ROUNDS:-4}

convert -size 2000x2000 plasma:fractal -quality 90 "$work/photo.jpg" || fail "could not make the photo"
convert -size 20x22 gradient:red-blue "$work/small.gif" || fail "could not make the GIF"

busy_core
settings="$HOME/.local/share/Brackwell/Quillora.ini"

# The main window has the keyboard, and the window manager holds it active (its Alt+F4 goes there).
_main_active() { _has_focus "$main" && [ "$(command xdotool getactivewindow 2>/dev/null)" = "$main" ]; }

# start [FILE]: starts the program (with FILE) on the busy core.
start() {
    rm -f "$settings"
    taskset -c "$core" "$program" "$@" >"$work/app.out" 2>"$app_err" &
    app_pid=$!
}

# Alt+F4 on the main window ($main) until the program has ended. The file dialog's completion list
# lets the keyboard go a moment after the dialog has gone: a key pressed meanwhile reaches the list,
# not the window manager, and is pressed again (a close that waits for the load is asked once more).
close_main() {
    local end=$((SECONDS + road_deadline)) again=0
    while kill -0 "$app_pid" 2>/dev/null; do
        [ "$SECONDS" -ge "$end" ] && return 1
        if [ "$SECONDS" -ge "$again" ] && _main_active; then
            xdotool key alt+F4
            again=$((SECONDS + 3))
        fi
        sleep 0.1
    done
}

for round in $(seq "$rounds"); do
    for picture in photo.jpg small.gif; do
        start "$work/$picture"
        main=$(wait_until main_window) || fail "$picture, round $round: no main window"
        wm_close "$main"
        ends_cleanly "$picture, round $round"
    done

    start
    main=$(wait_main) || fail "File > Open, round $round: no main window"
    focus_window "$main" || fail "the window $main does not take the keyboard"
    mark_windows
    open_menu "$main" f || fail "the File menu did not open"
    xdotool key o
    dialog=$(wait_new_window) || fail "File > Open, round $round: no file dialog"
    type_over "$work/photo.jpg" "$dialog"
    # Alt+F4 goes to the window the window manager holds active: the dialog's until it has taken
    # the dialog's frame away.
    wait_window_gone "$dialog" || fail "File > Open, round $round: the file dialog stays open"
    wait_until _main_active || fail "File > Open, round $round: the main window did not get the keyboard back"
    close_main || fail "File > Open, round $round: the program is still running after the close"
    ends_cleanly "File > Open, round $round"
done

echo "passed"
exit 0
