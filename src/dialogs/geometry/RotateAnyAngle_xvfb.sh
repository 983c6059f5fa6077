#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and turns it as a user does:
# Rotate > Rotate At Any Angle (Whole) .... by the keyboard, "+ 45 °" clicked, then Proceed. The
# photo keeps its canvas: its corners turn white and its red block stands tilted; Ctrl+U (Edit >
# Undo) brings the upright photo back.
# Usage: RotateAnyAngle_xvfb.sh PATH-TO-quillora [DIALOG.png [TURNED.png]]. Exits 77 (skipped)
# without Xvfb, xdotool or ImageMagick. With more arguments the screen with the window (45 chosen)
# and the screen after Proceed are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [dialog.png [turned.png]]}
keep_dialog=${2:-}
keep_turned=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.png"
read -r bw bh bx by < <(red_block)
# The photo's top left corner and a point inside each upper block, before the turn.
corner_x=$((bx + 2)) corner_y=$((by + 2))

# Rotate > Rotate At Any Angle: Alt+R opens the menu, A picks the item.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+r
wait_menu || fail "the menu of alt+r did not open"
xdotool key a

win=$(wait_dialog 'Rotate At Any Chosen Angle')
[ -n "$win" ] || fail "the rotation window did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
# "+ 45 °" (58 x 26 at 14, 48 of the client area).
click_at $((X + 43)) $((Y + 61))
wait_pixel $((X + 306)) $((Y + 57)) "255 255 255" 30 || fail "the preview's corner is $seen, not white"
cp "$work/shot.png" "$work/dialog.png"
[ -n "$keep_dialog" ] && cp "$work/dialog.png" "$keep_dialog"
# The preview (the photo fitted at 234 x 156 into the 242 x 242 frame at 300, 12) shows it turned
# on white: its top left corner is white, its left middle red.
cp "$work/dialog.png" "$work/shot.png"
near "$(pixel $((X + 306)) $((Y + 57)))" "255 255 255" 30 || fail "the preview's corner is not white"
near "$(pixel $((X + 310)) $((Y + 135)))" "255 0 0" 40 || fail "the preview does not show the turned photo"
# Proceed (90 x 28 at 14, 226).
click_at $((X + 59)) $((Y + 240))

turned=""
wait_window_gone "$win" && wait_pixel "$corner_x" "$corner_y" "255 255 255" 30 && turned=yes
[ -n "$turned" ] || fail "the photo's corner is ${seen:-?} after Proceed, not white"
[ -n "$keep_turned" ] && cp "$work/shot.png" "$keep_turned"
# The canvas keeps its size: the red block is tilted, so no upright 120 x 80 red box remains.
read -r tw th tx ty < <(red_block)
[ "${tw:-0}" -ge 100 ] && [ "${tw:-0}" -le 125 ] && [ "${th:-0}" -ge 60 ] && [ "${th:-0}" -le 85 ] &&
    near "$(pixel "$corner_x" "$corner_y")" "255 0 0" 40 && fail "the photo was not turned"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_red_block >/dev/null || fail "Undo did not bring back the upright red block"
wait_pixel "$corner_x" "$corner_y" "255 0 0" 40 || fail "the corner is ${seen:-?} after Undo, not red"

exit_changed
echo "passed"
exit 0
