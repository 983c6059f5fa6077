#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and adds grid lines as a user does:
# Effects > Add Grid Lines .... by the keyboard, the across count raised by one with the scroll
# bar's right arrow (11 sections: a column every 23 pixels), Proceed clicked. The photo then shows
# light grey (192) lines one pixel wide at columns 23, 46, ... and rows 17, 34, ... with the blocks
# between them untouched; Ctrl+U (Edit > Undo) takes the lines away.
# Usage: GridLines_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool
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

# Effects > Add Grid Lines ....: the twenty-third item that can be chosen.
effects_window 23 'Add Grid Lines'
[ -n "${DEBUG_SHOTS:-}" ] && import -window root "$DEBUG_SHOTS/grid.png"
# The right arrow of the across scroll bar under the preview (10 -> 11), then Proceed.
click_at $((X + 431)) $((Y + 410))
wait_screen_still || fail "the screen does not keep still"
[ -n "${DEBUG_SHOTS:-}" ] && import -window root "$DEBUG_SHOTS/grid2.png"
click_at $((X + 635)) $((Y + 416))

wait_pixel $((x0 + 23)) $((y0 + 10)) "192 192 192" 12 || fail "column 23 is $seen after Proceed"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"
near "$(pixel $((x0 + 22)) $((y0 + 10)))" "255 0 0" 12 || fail "column 22 is not the red block"
near "$(pixel $((x0 + 24)) $((y0 + 10)))" "255 0 0" 12 || fail "column 24 is not the red block"
near "$(pixel $((x0 + 138)) $((y0 + 100)))" "192 192 192" 12 || fail "column 138 carries no line"
near "$(pixel $((x0 + 10)) $((y0 + 17)))" "192 192 192" 12 || fail "row 17 carries no line"
near "$(pixel $((x0 + 10)) $((y0 + 0)))" "255 0 0" 12 || fail "row 0 carries a line"
near "$(pixel $((x0 + 0)) $((y0 + 10)))" "255 0 0" 12 || fail "column 0 carries a line"
near "$(pixel $((x0 + 200)) $((y0 + 130)))" "255 255 0" 12 || fail "the yellow block changed between the lines"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_pixel $((x0 + 23)) $((y0 + 10)) "255 0 0" 12 || fail "column 23 is $seen after Undo"
near "$(pixel $((x0 + 10)) $((y0 + 17)))" "255 0 0" 12 || fail "row 17 still carries a line after Undo"

exit_changed
echo "passed"
exit 0
