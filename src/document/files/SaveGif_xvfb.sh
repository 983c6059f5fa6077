#!/usr/bin/env bash
# Save As GIF with real input on a private X display: the real program opens a photo (red | green
# over blue | yellow) from its command line; File > Save As GIF > Non-Transparent && Not Interlaced
# saves it through the save dialog (the path typed into its name box), and the written GIF, read by
# ImageMagick, is right side up and not mirrored: red top left, green top right, blue bottom left,
# yellow bottom right. "Load the saved file?" is answered No; File > Exit then ends the program
# without a question (the saved picture is unchanged).
# Usage: SaveGif_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import identify
start_private_session
app_err="$work/app.err"

saved="$work/saved.gif"
start_with_photo "$work/photo.jpg"

# File > Save As GIF (the twelfth item, nine steps down past the separators) > Non-Transparent.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the menu of alt+f did not open"
for _ in $(seq 8); do
    xdotool key --clearmodifiers Down
done
xdotool key --clearmodifiers Right
wait_submenu || fail "the Save As GIF menu did not open"
xdotool key --clearmodifiers n
mark_windows
type_into_dialog 'Save' "$saved"
wait_window_gone "$dialog" || fail "the save dialog stays open"
wait_file "$saved" || fail "no file was written at $saved"
wait_question >/dev/null || fail "no question about loading the saved file"

[ "$(identify -format '%m %w %h' "$saved" 2>/dev/null)" = "GIF 240 160" ] ||
    fail "the saved file is not a 240 x 160 GIF: $(identify "$saved" 2>&1)"
convert "$saved" "$work/shot.png"
for probe in "60 20 255 0 0 red" "180 20 0 255 0 green" "60 140 0 0 255 blue" "180 140 255 255 0 yellow"; do
    read -r x y er eg eb name <<<"$probe"
    got=$(pixel "$x" "$y")
    near "$got" "$er $eg $eb" 40 || fail "the saved GIF's $name block at $x,$y is $got"
done

import -window root "$work/question.png" 2>/dev/null
answer_question n "about loading the saved file" # "Load the saved file?": No

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"

echo "passed"
exit 0
