#!/usr/bin/env bash
# Closes the batch windows and the multi-page TIFF splitter through the window manager (Alt+F4, as their close box does) while their
# run works through a folder of 240 photos, on a private X display, as a user who started the wrong
# run does. Batch Convert > Convert To PNG: every photo of the user's pictures folder highlighted
# (the first row pressed, Shift+End) and added, the destination remembered from an earlier session,
# Proceed, Yes; once the first outputs have come, Alt+F4 on the converter. The run ends after the
# file under way: "Process aborted" comes (answered), the converter closes, and the outputs written
# are fewer than the photos, each a whole PNG of the photo's size. Then Resize > Streamline Image
# Size > Batch Resize over the same folder (every photo ticked, 640 x 480 by default), Proceed, Yes,
# Alt+F4 once the first outputs have come: the same end, each output a whole JPEG of 640 x 480.
# File > Multi-Page TIFF > Select Or Split-Save Multi-Page TIFF on a TIFF of 150 pages, the folder
# typed, Split-Save All, Yes, Alt+F4 once two pages have come: the split ends after the page under
# way and the window closes without a count; the pages saved are fewer than 150, each whole.
# File > Exit then ends the program with status 0.
# Usage: CloseDuringBatch_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or
# ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify
start_private_session
app_err="$work/app.err"

photos=240
prog="$work/pictures"
dest="$work/converted"
pictures_folder "$prog"
mkdir -p "$dest"
convert -seed 7 -size 480x360 plasma:fractal -quality 90 "$prog/p000.jpg" || fail "no fixture"
for i in $(seq 1 $((photos - 1))); do
    cp "$prog/p000.jpg" "$prog/$(printf 'p%03d.jpg' "$i")"
done
# A multi-page TIFF of 150 pages of 800 x 600, and the folder for its pages.
pages=150
split="$work/pages"
mkdir -p "$split"
convert -size 800x600 gradient:'#ff0000-#0000ff' -duplicate $((pages - 1)) -compress LZW "$work/pages.tif" ||
    fail "no multi-page TIFF"
# The converter's destination, remembered from an earlier run.
settings="$HOME/.local/share/Brackwell"
mkdir -p "$settings" && chmod 700 "$settings"
printf '[Last Folder]\nBatchConvert=%s/\n' "$dest" >"$settings/Quillora.ini"

"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# close_during_run WINDOW COUNT-COMMAND WHAT: once COUNT-COMMAND counts two outputs, Alt+F4 on the
# window; "Process aborted" is answered and the window goes.
_two_written() { [ "$($1)" -ge 2 ]; }
close_during_run() {
    wait_until _two_written "$2" || fail "$3: the run wrote nothing"
    mark_windows
    wm_close "$1"
    answer_question Return "$3: after Alt+F4 during the run"
    wait_window_gone "$1" || fail "$3: the window stays open after the run stopped"
}

# Batch Convert > Convert To PNG; the folder's list (240, 10, 220 x 310): the first row pressed,
# Shift+End highlights every row; Add (240, 332, 100 x 30).
open_batch_convert_png
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y
click_at $((wx + 300)) $((wy + 16))
wait_screen_still || fail "the screen does not keep still"
xdotool key shift+End
click_at $((wx + 290)) $((wy + 347))
wait_screen_still || fail "the screen does not keep still"
# Proceed (480, 332, 100 x 30), Yes to the question.
mark_windows
click_at $((wx + 530)) $((wy + 347))
answer_question Return "before the conversion"
converted() { find "$dest" -name 'p*_jpg_*.png' | wc -l; }
close_during_run "$win" converted "Batch Convert"
n=$(converted)
[ "$n" -lt "$photos" ] || fail "Batch Convert: all $n photos were converted: the close did not stop the run"
for f in "$dest"/*; do
    got=$(identify -format '%m %w %h' "$f" 2>/dev/null)
    [ "$got" = "PNG 480 360" ] || fail "Batch Convert: $(basename "$f") is not a whole PNG of 480 x 360 ($got)"
done
echo "Batch Convert: $n of $photos converted before the close"

# Resize > Streamline Image Size > Batch Resize: every photo of the folder ticked; Proceed (580,
# 460, 80 x 30), Yes.
focus_window "$main" || fail "the main window does not take the keyboard"
xdotool key --clearmodifiers alt+z
wait_menu || fail "the menu of alt+z did not open"
xdotool key u
wait_submenu || fail "the Streamline Image Size menu did not open"
xdotool key b
win=$(wait_dialog 'Batch Resize (Upto 32-BPP)')
[ -n "$win" ] || fail "the resize window did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y
wait_screen_still || fail "the screen does not keep still"
mark_windows
click_at $((wx + 620)) $((wy + 475))
answer_question Return "before the resize"
resized() { find "$prog" -name 'p*_640x480.jpg' | wc -l; }
close_during_run "$win" resized "Batch Resize"
n=$(resized)
[ "$n" -lt "$photos" ] || fail "Batch Resize: all $n photos were resized: the close did not stop the run"
for f in "$prog"/*_640x480.jpg; do
    got=$(identify -format '%m %w %h' "$f" 2>/dev/null)
    [ "$got" = "JPEG 640 480" ] || fail "Batch Resize: $(basename "$f") is not a whole JPEG of 640 x 480 ($got)"
done
echo "Batch Resize: $n of $photos resized before the close"

# File > Multi-Page TIFF > Select Or Split-Save Multi-Page TIFF: Open (574, 38) through the real
# open dialog, the folder typed into the "Save to folder" box (12, 92, 520 x 21), Split-Save All
# (12, 396, 170 x 30), Yes; Alt+F4 once two pages have come.
open_menu "$main" f || fail "the File menu did not open"
xdotool key m
wait_submenu || fail "the Multi-Page TIFF menu did not open"
xdotool key s
win=$(wait_dialog 'Select Or Split-Save Multi-Page TIFF') || fail "the multi-page TIFF window did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y
click_at $((wx + 574)) $((wy + 38))
type_into_dialog 'Open' "$work/pages.tif"
wait_screen_still || fail "the screen does not keep still"
click_at $((wx + 270)) $((wy + 102))
xdotool type --delay 20 "$split/"
mark_windows
click_at $((wx + 97)) $((wy + 411))
answer_question Return "before the split"
split_pages() { find "$split" -name 'pages_*.tiff' | wc -l; }
_two_pages() { [ "$(split_pages)" -ge 2 ]; }
wait_until _two_pages || fail "Split-Save All wrote nothing"
wm_close "$win"
wait_window_gone "$win" || fail "Split-Save All: the window stays open after Alt+F4 during the split"
only_main || fail "Split-Save All: a window is left beside the main window (the count?)"
n=$(split_pages)
[ "$n" -lt "$pages" ] || fail "Split-Save All: all $n pages were saved: the close did not stop the split"
for f in "$split"/*; do
    got=$(identify -format '%m %w %h %n' "$f" 2>/dev/null)
    [ "$got" = "TIFF 800 600 1" ] || fail "Split-Save All: $(basename "$f") is not a whole page of 800 x 600 ($got)"
done
echo "Split-Save All: $n of $pages pages saved before the close"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
