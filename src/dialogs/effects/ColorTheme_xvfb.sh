#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and sets a colour theme as a user
# does: Effects > Set Color Theme .... by the keyboard, a click on the green row of the hue strip,
# Proceed clicked. Every block of the photo (red, green, blue, yellow, all fully saturated) then
# shows green; Ctrl+U (Edit > Undo) brings the red block back.
# Usage: ColorTheme_xvfb.sh PATH-TO-quillora [SHOT-DIR]. Exits 77 (skipped) without Xvfb, xdotool
# or ImageMagick. With a second argument the screens with the window open and after Proceed are
# kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot-dir]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.png"

# Effects > Set Color Theme ....: the sixteenth item that can be chosen.
effects_window 16 'Set Color Theme'
# The hue strip stands at the right edge of the "Use HLS" frame; its row 120 is green.
strip_x=$((X + 250))
strip_y=$((Y + 36 + 120))
click_at "$strip_x" "$strip_y"
# The preview shows the photo green.
wait_pixel $((X + 284 + 60)) $((Y + 12 + 80)) "0 255 0" 40 || fail "the preview is $seen after the pick"
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$work/shot.png" "$keep/colortheme-window.png"
fi
click_at $((X + 500)) $((Y + 348))

wait_pixel $((x0 + 60)) $((y0 + 40)) "0 255 0" 20 ||
    fail "the red block is $seen after the theme"
[ -n "$keep" ] && cp "$work/shot.png" "$keep/colortheme-after.png"
near "$(pixel $((x0 + 60)) $((y0 + 120)))" "0 255 0" 20 || fail "the blue block did not turn green"
near "$(pixel $((x0 + 180)) $((y0 + 120)))" "0 255 0" 20 || fail "the yellow block did not turn green"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_pixel $((x0 + 60)) $((y0 + 40)) "255 0 0" 20 || fail "the red block is $seen after Undo"

exit_changed
echo "passed"
exit 0
