#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and sets its size by the keyboard as
# a user does: Resize > Reset Size ...., "Set width and height values" clicked, the width box
# clicked and emptied, 120 typed, Tab (to the height box, which it selects), 40 typed, Enter (OK).
# The digits-only boxes let Tab and Enter through: the photo becomes 120 x 40, its red block 60 x 20.
# Usage: ResetSizeKeys_xvfb.sh PATH-TO-quillora [DIALOG.png [RESIZED.png]]. Exits 77 (skipped)
# without Xvfb, xdotool or ImageMagick. With more arguments the screen with the typed sizes and the
# screen after Enter are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [dialog.png [resized.png]]}
keep_dialog=${2:-}
keep_resized=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.png"

open_menu "$main" z || fail "the Resize menu did not open"
xdotool key r
resize=$(wait_dialog Resize) || fail "the resize window did not open"
eval "$(xdotool getwindowgeometry --shell "$resize")"

# "Set width and height values" (the third method, 22, 92 in the window), then the width box
# (100, 122, 72 x 24), emptied with End and Backspace; the keys reach the window in their order.
click_at $((X + 60)) $((Y + 103))
click_at $((X + 136)) $((Y + 134))
xdotool key End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 120 120
xdotool key Tab
# The height box as it stands once the width and Tab are in (it may follow the width).
wait_screen_still || fail "the screen does not keep still"
note_window_area "$resize" 100 152 72 24
xdotool type --delay 120 40
wait_area_changed || fail "the height box does not show what was typed"
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/dialog.png"
[ -n "$keep_dialog" ] && cp "$work/dialog.png" "$keep_dialog"
xdotool key Return

read -r bw bh bx by < <(wait_red_block 48 57 9 16) ||
    fail "the red block is not 60 x 20 (52 x 12 eroded) after Enter (the window $(xdotool search --onlyvisible --name '^Resize$' >/dev/null 2>&1 && echo 'is still open' || echo 'closed'))"
[ -n "$keep_resized" ] && cp "$work/shot.png" "$keep_resized"
xdotool search --onlyvisible --name '^Resize$' >/dev/null 2>&1 && fail "the resize window is still open"
# The green block stands beside the red one at the same height, the blue one below it.
near "$(pixel $((bx + bw + 20)) $((by + 8)))" "0 255 0" 40 || fail "the green block is not beside the red one"
near "$(pixel $((bx + 10)) $((by + bh + 8)))" "0 0 255" 40 || fail "the blue block is not below the red one"

exit_changed
echo "passed"
exit 0
