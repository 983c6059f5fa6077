#!/usr/bin/env bash
# Starts the real program on a private X display and previews files in the batch converter as a
# user does: File > File Format Converter > Batch Convert > Convert To PNG by the keyboard; the
# user's pictures folder holds three BMPs of their own colour and size (a red 200 x 100, a green
# 60 x 150, a blue 150 x 150). Clicking the three rows of the folder's list in turn (the last, the
# first, the middle one) shows each file's own picture at its own size in the preview, never the
# one clicked before.
# Usage: BatchConvertPreview_xvfb.sh PATH-TO-quillora [SHOT-PREFIX]. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick. With a prefix the screen after each click is kept as PREFIX-N.png.
set -u

program=${1:?usage: $0 path-to-quillora [shot-prefix]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/conversion_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

prog="$work/pictures"
pictures_folder "$prog"
convert -size 200x100 xc:"#ff0000" -type TrueColor BMP3:"$prog/a_red.bmp" &&
    convert -size 60x150 xc:"#00ff00" -type TrueColor BMP3:"$prog/b_green.bmp" &&
    convert -size 150x150 xc:"#0000ff" -type TrueColor BMP3:"$prog/c_blue.bmp" || fail "no fixtures"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# File > File Format Converter > Batch Convert > Convert To PNG.
open_batch_convert_png
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y

# The folder's list (240, 10, 220 x 300): its rows 13 pixels apart, sorted by name.
n=0
for step in "2 #0000ff 150 150 blue" "0 #ff0000 200 100 red" "1 #00ff00 60 150 green" "2 #0000ff 150 150 blue"; do
    read -r row colour w h name <<<"$step"
    n=$((n + 1))
    click_at $((wx + 300)) $((wy + 16 + 13 * row))
    wait_preview "$colour" "$w" "$h" || fail "click $n (row $row): the preview does not show the $name $w x $h picture (that colour: $seen)"
    [ -n "$keep" ] && cp "$work/shot.png" "$keep-$n.png"
    # No other file's colour is left in the preview.
    for other in '#ff0000' '#00ff00' '#0000ff'; do
        [ "$other" = "$colour" ] && continue
        read -r ow oh < <(preview_block "$other")
        [ "$ow" -le 2 ] || [ "$oh" -le 2 ] || fail "click $n: the preview still shows $other ($ow x $oh)"
    done
done

# Exit (the fourth button at 590, 332), then File > Exit.
click_at $((wx + 640)) $((wy + 347))
wait_window_gone "$win"
xdotool search --onlyvisible --name '^Batch convert to PNG$' >/dev/null 2>&1 && fail "the converter is still open"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
