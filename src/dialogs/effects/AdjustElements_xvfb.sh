#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and adjusts the elements of its
# pixels as a user does: Effects > Adjust Elements of Pixels .... by the keyboard, blue raised to
# "100" in the window's list, then one click on blue's - step button (99 %, +252) and one on its
# + button (back to 100 %). The result preview then shows the red block magenta while the original
# preview keeps it red; Proceed turns the photo's red block magenta, its green block cyan and its
# yellow block white; Ctrl+U (Edit > Undo) brings them back.
# Usage: AdjustElements_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With a second argument the screen with the window (before Proceed) is
# kept there, and the screen after Proceed beside it (SHOT-after.png).
set -u

program=${1:?usage: $0 path-to-quillora [shot.png]}
keep_shot=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.png"

# Effects > Adjust Elements of Pixels ....: the fourteenth item that can be chosen.
effects_window 14 'Adjust Elements of Pixels'
# Blue's list (the third), to its last item "100" by the keyboard after a click on it.
click_at $((X + 112)) $((Y + 134))
wait_menu || fail "the list did not open"
xdotool key Escape
wait_menu_closed || fail "the list did not close"
xdotool key End
# The previews: the photo at its own size, centred in each 242-pixel frame; the red block of the
# result at (589, 93) of the window.
wait_pixel $((X + 589)) $((Y + 93)) "255 0 255" 1 || fail "at 100 % the result preview's red block is $seen"
# Blue's - and + step buttons, to the right of its list: 99 % adds 252, and 100 % again 255.
click_at $((X + 200)) $((Y + 134))
wait_pixel $((X + 589)) $((Y + 93)) "255 0 252" 1 || fail "at 99 % the result preview's red block is $seen"
click_at $((X + 172)) $((Y + 134))
wait_pixel $((X + 589)) $((Y + 93)) "255 0 255" 1 || fail "at 100 % the result preview's red block is $seen"
near "$(pixel $((X + 333)) $((Y + 93)))" "255 0 0" 10 || fail "the original preview changed"
near "$(pixel $((X + 709)) $((Y + 93)))" "0 255 255" 10 || fail "the result preview's green block is wrong"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"

# Proceed.
click_at $((X + 727)) $((Y + 318))
wait_pixel $((x0 + 60)) $((y0 + 40)) "255 0 255" 10 ||
    fail "the red block is $seen after Proceed"
[ -n "$keep_shot" ] && cp "$work/shot.png" "${keep_shot%.png}-after.png"
near "$(pixel $((x0 + 180)) $((y0 + 40)))" "0 255 255" 10 || fail "the green block did not turn cyan"
near "$(pixel $((x0 + 180)) $((y0 + 120)))" "255 255 255" 10 || fail "the yellow block did not turn white"
near "$(pixel $((x0 + 60)) $((y0 + 120)))" "0 0 255" 10 || fail "the blue block changed"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_pixel $((x0 + 60)) $((y0 + 40)) "255 0 0" 10 || fail "the red block is $seen after Undo"
near "$(pixel $((x0 + 180)) $((y0 + 120)))" "255 255 0" 10 || fail "the yellow block is not back after Undo"

exit_changed
echo "passed"
exit 0
