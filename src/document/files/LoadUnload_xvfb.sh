#!/usr/bin/env bash
# Loads and unloads document windows in the real program on a private X display, then exits, as a
# user who opens files one after the other does: the program starts with a photo; four times its
# document window is closed (Ctrl+T) and the photo handed over again by a second start of the
# program, which opens it in a new document window; then a second document joins the first and
# both close at once (File > Close All Windows); File > Exit then ends the program with status 0.
# Usage: LoadUnload_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.jpg"

# Waits until no red block is on the screen: the document window has gone.
_no_photo() {
    local bw bh bx by
    read -r bw bh bx by < <(red_block)
    [ "${bw:-0}" -lt 60 ]
}
wait_no_photo() { wait_until _no_photo && kill -0 "$app_pid" 2>/dev/null; }

# A second start with the photo hands it over to the running program and ends.
hand_over() {
    "$program" "$work/photo.jpg" >"$work/second.out" 2>"$work/second.err" || fail "the second start failed: $(cat "$work/second.err")"
}

for round in 1 2 3 4; do
    focus_window "$main" || fail "the window $main does not take the keyboard"
    xdotool key --clearmodifiers ctrl+t
    wait_no_photo || fail "round $round: the document window did not close"
    hand_over
    wait_red_block >/dev/null || fail "round $round: the handed-over photo is not shown"
done

hand_over
wait_red_block >/dev/null
wait_screen_still
kill -0 "$app_pid" 2>/dev/null || fail "the program died with two documents open"
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the menu of alt+f did not open"
xdotool key a
wait_no_photo || fail "Close All Windows left a document on the screen"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"

echo "passed"
exit 0
