#!/usr/bin/env bash
# A right press during a stroke of the icon editor in the real program on a private X display: the
# pencil (F2) is pressed in the blue quarter of an icon made by icotool and dragged along a row with
# the left button held, then the right button goes down and up (the canvas's pop-up menu opens),
# Escape closes the menu and the left button goes up. The stroke so far stays on the canvas, and the
# pointer, moved on across the green quarter with no button held, paints nothing there. One Ctrl+Z
# takes the whole stroke off: the blue quarter is as it was, the green one untouched.
# The keys sent while the button is held never clear the modifiers (xdotool's --clearmodifiers lets
# the button go first).
# Usage: IconSecondButton_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or icotool. With the second argument the screen after the motions without a
# button is kept there.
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
green="0 255 0"
blue="0 0 255"

editor_keys F2 # the pencil, in red
xdotool mousemove --sync $(cell 2 20) mousedown 1
for col in 4 6 8 10 12; do
    xdotool mousemove --sync $(cell "$col" 20)
done
wait_pixel $(cell 11 20) "$red" 10 || fail "the stroke did not reach (11, 20) with the button held: $seen"

# The right button with the left one still held: the pop-up menu opens at its press.
xdotool mousedown 3
wait_menu || fail "no pop-up menu came on the right press during the stroke"
xdotool mouseup 3
xdotool key Escape
wait_menu_closed || fail "the pop-up menu stays open after Escape"
xdotool mouseup 1

# No button is held now: the pointer goes across the green quarter.
for col in 17 20 23 26 29; do
    xdotool mousemove --sync $(cell "$col" 8)
done
xdotool mousemove --sync $(cell 29 12)
wait_screen_still || fail "the screen does not keep still after the motions without a button"
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
for col in 17 18 20 23 26 28 29; do
    got=$(pixel $(cell "$col" 8))
    near "$got" "$green" 10 || fail "a motion without a button painted the green quarter at ($col, 8): $got"
done
got=$(pixel $(cell 29 10))
near "$got" "$green" 10 || fail "a motion without a button painted the green quarter at (29, 10): $got"
for col in 2 7 12; do
    got=$(pixel $(cell "$col" 20))
    near "$got" "$red" 10 || fail "the stroke before the right press is gone at ($col, 20): $got"
done

# One Undo takes the stroke off, whole: the icon is as it was before it.
editor_keys ctrl+z
wait_pixel $(cell 7 20) "$blue" 10 || fail "one Ctrl+Z left the stroke on the icon: (7, 20) is $seen"
wait_screen_still || fail "the screen does not keep still after Ctrl+Z"
for col in 2 4 9 12; do
    got=$(pixel $(cell "$col" 20))
    near "$got" "$blue" 10 || fail "after one Ctrl+Z (${col}, 20) is $got, not the blue quarter's"
done
for col in 17 23 29; do
    got=$(pixel $(cell "$col" 8))
    near "$got" "$green" 10 || fail "after Ctrl+Z the green quarter is $got at ($col, 8)"
done

# The editor's File > Exit asks about the changed icon; the answer closes it; the program then ends.
mark_windows
editor_keys alt+f x
answer_question Return "on the editor's Exit"
wait_window_gone "$editor" || fail "the icon editor stays open after Exit"
exit_unchanged
echo "the right press during the stroke left the stroke whole, one Undo step, and no painting without a button"
