#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and fills it with a gradient as a
# user does: Effects > Gradient > Gradient Whole .... by the keyboard, the Linear type's angle moved
# to 0 degrees in its list, Proceed clicked. The photo then runs from the first swatch colour
# (255, 128, 128) at its left edge to the second (white) at its right, the same down every column;
# Ctrl+U (Edit > Undo) brings the photo back.
# Usage: GradientWhole_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool
# or ImageMagick. With a second argument the screen after Proceed is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot.png]}
keep_shot=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.png"

# Effects > Gradient (the eighteenth item that can be chosen), then its first item.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+c
wait_menu || fail "the menu of alt+c did not open"
for _ in $(seq 17); do
    xdotool key Down
done
xdotool key Right
wait_submenu || fail "the Gradient menu did not open"
xdotool key Return
win=$(wait_dialog 'Gradient')
[ -n "$win" ] || fail "the gradient window did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"

# The Linear type's angle list (from "90"): a click on it, the list closed, Home takes "0".
click_at $((X + 181)) $((Y + 94))
wait_menu || fail "the list did not open"
xdotool key Escape
wait_menu_closed || fail "the list did not close"
xdotool key Home
wait_screen_still || fail "the screen does not keep still"
[ -n "${DEBUG_SHOTS:-}" ] && import -window root "$DEBUG_SHOTS/gradient-whole.png"
# Proceed, beside Cancel at the bottom left of the widened window.
click_at $((X + 164)) $((Y + 426))

# Left edge: one step from the first colour; right edge: the second; a middle column halfway.
wait_pixel $((x0 + 2)) $((y0 + 40)) "255 128 128" 12 || fail "the left edge is $seen after Proceed"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"
near "$(pixel $((x0 + 237)) $((y0 + 40)))" "255 255 255" 12 || fail "the right edge is not white"
near "$(pixel $((x0 + 237)) $((y0 + 150)))" "255 255 255" 12 || fail "the lower right is not white"
near "$(pixel $((x0 + 2)) $((y0 + 150)))" "255 128 128" 12 || fail "the lower left is not the first colour"
near "$(pixel $((x0 + 120)) $((y0 + 80)))" "255 192 192" 12 || fail "the middle is not halfway"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_pixel $((x0 + 60)) $((y0 + 40)) "255 0 0" 20 || fail "the red block is $seen after Undo"
near "$(pixel $((x0 + 180)) $((y0 + 120)))" "255 255 0" 20 || fail "the yellow block is not back"

exit_changed
echo "passed"
exit 0
