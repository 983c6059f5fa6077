#!/usr/bin/env bash
# The main road of editing, with real input on a private X display: the real program opens a photo
# from its command line; the paint brush picked on the main window's palette drags a stroke across
# the red and green blocks; Ctrl+U (Undo) takes the stroke off the screen and Ctrl+R (Redo) puts it
# back; File > Save As PNG > Non-Transparent && Not Interlaced saves it through the save dialog (the
# path typed into its name box), "Load the saved file?" is answered No, and the written PNG, read by
# ImageMagick's libpng, holds the stroke where it was drawn and the photo's colours elsewhere. Then
# Edit > Cleanse Canvas > Cleanse Whole whitens the picture and Ctrl+U brings it back; File > Exit
# ends the program after its question about the changed picture.
# Usage: EditSave_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify
start_private_session
app_err="$work/app.err"

saved="$work/saved.png"
start_with_photo "$work/photo.jpg"

keys() {
    focus_window "$main" || fail "the window $main does not take the keyboard"
    local k
    for k in "$@"; do
        xdotool key --clearmodifiers "$k"
    done
}

# True once the red block is gone from the screen.
_red_gone() {
    local bw
    read -r bw _ < <(red_block)
    [ "${bw:-0}" -lt 100 ]
}
red_gone() { wait_until _red_gone; }

# The stroke, in the first colour, across the red and the green block 40 pixels down.
stroke="255 128 128"
pick_tool 1 1
drag $((x0 + 20)) $((y0 + 40)) $((x0 + 220)) $((y0 + 40))
wait_pixel $((x0 + 60)) $((y0 + 40)) "$stroke" || fail "the stroke is not on the red block: $seen"
wait_pixel $((x0 + 180)) $((y0 + 40)) "$stroke" || fail "the stroke is not on the green block: $seen"
wait_pixel $((x0 + 60)) $((y0 + 15)) "255 0 0" || fail "the red block beside the stroke is $seen"
cp "$work/shot.png" "$work/stroke.png"
keys ctrl+u
wait_pixel $((x0 + 60)) $((y0 + 40)) "255 0 0" || fail "Undo left the stroke on the red block: $seen"
wait_pixel $((x0 + 180)) $((y0 + 40)) "0 255 0" || fail "Undo left the stroke on the green block: $seen"
keys ctrl+r
wait_pixel $((x0 + 60)) $((y0 + 40)) "$stroke" || fail "Redo did not bring the stroke back: $seen"
wait_pixel $((x0 + 180)) $((y0 + 40)) "$stroke" || fail "Redo brought only part of the stroke back: $seen"
import -window root "$work/edited.png" 2>/dev/null

# File > Save As PNG > Non-Transparent; "Load the saved file?": No.
save_as_png "$saved"
wait_question >/dev/null || fail "no question about loading the saved file"
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/question.png"
answer_question n "about loading the saved file"

# The written file, read through libpng.
[ "$(identify -format '%m %w %h' "$saved" 2>/dev/null)" = "PNG 240 160" ] ||
    fail "the saved file is not a 240 x 160 PNG: $(identify "$saved" 2>&1)"
cp "$saved" "$work/shot.png"
for probe in "60 40 255 128 128 stroke-on-red" "180 40 255 128 128 stroke-on-green" \
    "8 40 255 0 0 red-left-of-stroke" "232 40 0 255 0 green-right-of-stroke" \
    "60 15 255 0 0 red" "180 15 0 255 0 green" "60 70 255 0 0 red" "180 70 0 255 0 green" \
    "60 120 0 0 255 blue" "180 120 255 255 0 yellow"; do
    read -r x y er eg eb name <<<"$probe"
    got=$(pixel "$x" "$y")
    near "$got" "$er $eg $eb" 40 || fail "the saved file's $name at $x,$y is $got"
done

# Cleanse Whole whitens the saved picture; Undo brings it back with the stroke.
open_menu "$main" e || fail "the Edit menu did not open"
xdotool key v
wait_submenu || fail "the Cleanse menu did not open"
xdotool key w
red_gone || fail "Cleanse Whole left the photo on the screen"
keys ctrl+u
wait_red_block >/dev/null || fail "Undo did not bring the photo back after Cleanse Whole"
wait_pixel $((x0 + 60)) $((y0 + 40)) "$stroke" || fail "the stroke did not come back with the photo: $seen"

exit_changed

echo "passed"
exit 0
