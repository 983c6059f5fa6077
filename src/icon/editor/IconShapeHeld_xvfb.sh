#!/usr/bin/env bash
# A line still being dragged in the icon editor of the real program on a private X display, on an
# icon just opened with no change: the line tool (F7) is pressed in the transparent quarter and
# dragged along a row with the button held (only the rubber band shows), then Ctrl+E (File > New
# 16 x 16) is pressed with the button still held. The line is finished as its release would finish
# it, so the editor asks "Save current icon to file?" first; Cancel keeps the icon with the line on
# the canvas. The button, still held, moves on across the blue quarter and goes up: nothing more is
# drawn. Exit then asks about the unsaved icon and Yes closes the editor, and the program ends.
# The keys sent while the button is held never clear the modifiers (xdotool's --clearmodifiers lets
# the button go first).
# Usage: IconShapeHeld_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or icotool. With the second argument the screen after Cancel is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot.png]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
trap cleanup EXIT

start_with_quarters
canvas_red_quarter
cell() { echo $((cx + $1 * 12 + 6)) $((cy + $2 * 12 + 6)); }
red="255 0 0"

editor_keys F7 # the line tool
xdotool mousemove --sync $(cell 17 26) mousedown 1
for col in 19 21 23 25 27 29; do
    xdotool mousemove --sync $(cell "$col" 26)
done
# The motions are handled (the rubber band drawn) before the key goes.
wait_screen_still || fail "the screen does not keep still while the button is held"

mark_windows
also_marked "$editor"
xdotool key ctrl+e
question=$(wait_question) || fail "no question came on Ctrl+E during the line's drag"
xdotool key Escape
wait_window_gone "$question" || fail "the question stays open after Cancel"

wait_pixel $(cell 23 26) "$red" 10 || fail "after Cancel the line is not on the canvas: $seen"
for col in 2 6 10 14; do
    xdotool mousemove --sync $(cell "$col" 20)
done
xdotool mouseup 1
wait_screen_still || fail "the screen does not keep still after Cancel"
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
for col in 2 6 10 14; do
    got=$(pixel $(cell "$col" 20))
    near "$got" "0 0 255" 10 || fail "the held button drew on the blue quarter at ($col, 20): $got"
done
got=$(pixel $(cell 17 26))
near "$got" "$red" 10 || fail "the line lost its first cell after the release: $got"

# The editor's File > Exit asks about the changed icon; Yes closes it; the program then ends.
mark_windows
editor_keys alt+f x
answer_question Return "on the editor's Exit"
wait_window_gone "$editor" || fail "the icon editor stays open after Exit"
exit_unchanged
echo "the line held through Ctrl+E was asked about and kept"
