#!/usr/bin/env bash
# Starts the real program on a private X display and converts four files to PNG as a user does:
# File > File Format Converter > Batch Convert > Convert To PNG by the keyboard; in the window the
# user's pictures folder holds the fixtures (a black-and-white BMP, a TGA with alpha, a photo JPEG
# and a JPEG cut short); the first two are dragged from the folder's list into the list to convert,
# the other two are added with Add; the destination is chosen through the real folder chooser
# (typed, Enter); Proceed, Yes. The report shows, and the outputs carry the numbered names and the
# depths the colours call for (ImageMagick reads them): an 8-bit palette PNG, a 32-bit PNG with the
# alpha, a 24-bit PNG; the cut JPEG fails, as File > Open refuses it, and nothing is written for it.
# Usage: BatchConvert_xvfb.sh PATH-TO-quillora [LIST.png [REPORT.png]]. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick. With more arguments the screens with the filled list and with the
# report are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [list.png [report.png]]}
keep_list=${2:-}
keep_report=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify
start_private_session
app_err="$work/app.err"

# The user's pictures folder is where the window starts browsing: it holds the fixtures.
prog="$work/pictures"
dest="$work/converted"
pictures_folder "$prog"
mkdir -p "$dest"
convert -size 64x32 xc:white -fill black -draw "rectangle 0,0 31,31" -type TrueColor BMP3:"$prog/a_bw.bmp" &&
    convert -size 48x40 xc:red -alpha set -channel A -fx "i<10?0:1" +channel "$prog/b_alpha.tga" &&
    convert -seed 3 -size 120x90 plasma:fractal -quality 92 "$prog/c_photo.jpg" &&
    head -c $(($(stat -c %s "$prog/c_photo.jpg") / 2)) "$prog/c_photo.jpg" >"$prog/d_cut.jpg" || fail "no fixtures"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# File > File Format Converter > Batch Convert > Convert To PNG.
open_batch_convert_png
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y

# The folder's list (left: 240, 10, 220 x 310); its first row, then the second with Shift, pressed
# and dragged into the list to convert (470, 10, 300 x 310).
click_at $((wx + 300)) $((wy + 16))
xdotool keydown shift
xdotool mousemove --sync $((wx + 300)) $((wy + 34))
xdotool mousedown 1
xdotool keyup shift
for step in 1 2 3 4 5 6 7 8; do
    # The pace of a hand: each move reaches the program as a move of its own.
    xdotool mousemove --sync $((wx + 300 + step * 35)) $((wy + 34 + step * 10))
    sleep 0.05
done
xdotool mouseup 1
wait_screen_still
# The third and the fourth file: each its row (13 pixels apart), then Add (240, 332, 100 x 30).
# The press on the cut JPEG previews it: "Failed to load this file." comes and is closed with Enter.
for row in 2 3; do
    mark_windows
    click_at $((wx + 300)) $((wy + 16 + 13 * row))
    [ "$row" = 3 ] && answer_question Return "about the cut JPEG's preview"
    click_at $((wx + 290)) $((wy + 347))
done

# The destination through the folder chooser (the "..." button at 700, 394, 70 x 28).
mark_windows
click_at $((wx + 735)) $((wy + 408))
type_into_new_dialog "$dest"
wait_window_gone "$dialog" || fail "the folder chooser stays open"
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/list.png"
[ -n "$keep_list" ] && cp "$work/list.png" "$keep_list"

# Proceed (480, 332, 100 x 30), Yes to the question.
mark_windows
click_at $((wx + 530)) $((wy + 347))
answer_question Return "before the conversion"
_three_written() { [ "$(ls "$dest" | wc -l)" -ge 3 ]; }
report=""
wait_until _three_written && report=yes
box=$(wait_question) || fail "no report after the conversion"
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/report.png"
[ -n "$keep_report" ] && cp "$work/report.png" "$keep_report"
[ -n "$report" ] || fail "the outputs did not come: $(ls "$dest" | tr '\n' ' ')"

check() { # FILE "identify's %m %w %h %[channels] %z"
    local got
    got=$(identify -format '%m %w %h %[channels] %z' "$dest/$1" 2>/dev/null)
    [ "$got" = "$2" ] || fail "$1: identify says '$got', not '$2'"
}
check a_bw_bmp_000.png "PNG 64 32 srgb 8"
check b_alpha_tga_001.png "PNG 48 40 srgba 8"
check c_photo_jpg_002.png "PNG 120 90 srgb 8"
[ "$(identify -format '%[png:IHDR.color-type-orig]' "$dest/a_bw_bmp_000.png")" = 3 ] ||
    fail "the black-and-white picture is no palette PNG"
[ "$(convert "$dest/b_alpha_tga_001.png" -format '%[fx:int(255*p{2,20}.a)] %[fx:int(255*p{40,20}.a)]' info:)" = "0 255" ] ||
    fail "the alpha of the TGA did not come through"
# The report: the information box with its text ("3 converted.  Unable to convert 1.", the cut
# JPEG listed), then OK; nothing was written for the cut JPEG.
xdotool key Return
wait_window_gone "$box" || fail "the report stays open"
[ "$(ls "$dest" | wc -l)" = 3 ] || fail "more files than the three: $(ls "$dest" | tr '\n' ' ')"
ls "$dest" | grep -q d_cut && fail "an output was written for the cut JPEG"
# The destination is written once the report has been answered.
_dest_remembered() { grep -q "BatchConvert=$dest" "$HOME/.local/share/Brackwell/Quillora.ini" 2>/dev/null; }
wait_until _dest_remembered ||
    fail "the destination was not remembered"

# The window closes with Exit (the fourth button at 590, 332); then File > Exit.
click_at $((wx + 640)) $((wy + 347))
wait_window_gone "$win"
xdotool search --onlyvisible --name '^Batch convert to PNG$' >/dev/null 2>&1 && fail "the converter is still open"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
