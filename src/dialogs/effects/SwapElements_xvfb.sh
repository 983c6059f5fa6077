#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and swaps the elements of its
# pixels as a user does: Effects > Swap Elements Of Pixels .... by the keyboard, "B.G.R." chosen in
# the window's list, Proceed clicked once the preview shows the swap. The photo's red block then
# shows blue and its blue block red; Ctrl+U (Edit > Undo) brings both back.
# Usage: SwapElements_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool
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

# Effects > Swap Elements Of Pixels ....: the fifteenth item that can be chosen.
effects_window 15 'Swap Elements Of Pixels'
# The list is the first control: the second item ("B.G.R.") by the keyboard, after a click on it.
click_at $((X + 60)) $((Y + 75))
wait_menu || fail "the list did not open"
xdotool key Escape
wait_menu_closed || fail "the list did not close"
# The preview (the frame at 260, 12, 242 pixels square) holds the photo fitted into it: its red
# block in the upper left quarter, its blue block below that. Down runs the preview again, which
# ignores Proceed until it has shown the swapped sample; it goes once the first sample is drawn
# and the window stands still.
_preview_shows() { # RGB of the red block's place, RGB of the blue block's place
    import -window root "$work/shot.png" 2>/dev/null || return 1
    seen="$(pixel $((X + 320)) $((Y + 107))) / $(pixel $((X + 320)) $((Y + 170)))"
    near "${seen% / *}" "$1" 20 && near "${seen#* / }" "$2" 20
}
wait_until _preview_shows "255 0 0" "0 0 255" || fail "the preview does not show the photo: $seen"
wait_screen_still || fail "the window does not stand still with its first preview"
xdotool key Down
wait_until _preview_shows "0 0 255" "255 0 0" || fail "the preview does not show B.G.R.'s swap: $seen"
click_at $((X + 457)) $((Y + 278))

wait_pixel $((x0 + 60)) $((y0 + 40)) "0 0 255" 20 ||
    fail "the red block is $seen after the swap"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"
near "$(pixel $((x0 + 60)) $((y0 + 120)))" "255 0 0" 20 || fail "the blue block did not turn red"
near "$(pixel $((x0 + 180)) $((y0 + 40)))" "0 255 0" 20 || fail "the green block changed"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_pixel $((x0 + 60)) $((y0 + 40)) "255 0 0" 20 || fail "the red block is $seen after Undo"

exit_changed
echo "passed"
exit 0
