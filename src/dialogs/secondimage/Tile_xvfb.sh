#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and tiles it as a user does:
# Effects > Tile .... by the keyboard, Open File clicked, the path of a small source typed into the
# open dialog's name box, Proceed clicked. The source (magenta | black, 30 x 20) then repeats across
# the whole photo from its top-left corner; Ctrl+U (Edit > Undo) brings the photo back.
# Usage: Tile_xvfb.sh PATH-TO-quillora [SHOT.png [DIALOG.png]]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With more arguments the screen after Proceed and the window with its
# source are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot.png [dialog.png]]}
keep_shot=${2:-}
keep_dialog=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

source_file="$work/tile source.bmp"
convert -size 15x20 xc:'#ff00ff' -size 15x20 xc:black +append -type TrueColor "BMP3:$source_file" ||
    fail "could not make the tile source"
start_with_photo "$work/photo.png"

# Effects > Tile ....: the seventeenth item that can be chosen.
effects_window 17 'Tile'
tile=$win
# Open File, then the path typed into the open dialog's name box.
click_at $((X + 405)) $((Y + 26))
type_into_dialog '^Open$' "$source_file"
# The source shows in the window's viewer and its size beside it.
wait_window_gone "$dialog" || fail "the dialog stays open"
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/dialog.png"
[ -n "$keep_dialog" ] && cp "$work/dialog.png" "$keep_dialog"
# Proceed.
eval "$(xdotool getwindowgeometry --shell "$tile")"
click_at $((X + 495)) $((Y + 334))

wait_pixel $((x0 + 5)) $((y0 + 5)) "255 0 255" 20 || fail "the first tile's left half is $seen after Proceed"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"
near "$(pixel $((x0 + 22)) $((y0 + 5)))" "0 0 0" 20 || fail "the first tile's right half is not black"
near "$(pixel $((x0 + 35)) $((y0 + 25)))" "255 0 255" 20 || fail "the tiles do not repeat across and down"
near "$(pixel $((x0 + 200)) $((y0 + 130)))" "0 0 0" 20 || fail "the tiles do not reach the yellow block"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_pixel $((x0 + 60)) $((y0 + 40)) "255 0 0" 20 || fail "the red block is $seen after Undo"
near "$(pixel $((x0 + 200)) $((y0 + 130)))" "255 255 0" 30 || fail "Undo did not bring the yellow block back"

exit_changed
echo "passed"
exit 0
