#!/usr/bin/env bash
# The single-file converter with real input on a private X display: the real program's File >
# File Format Converter > Convert Single File opens the converter; File > Open .... through the real
# open dialog loads a photo (red | green over blue | yellow) that then shows at actual size; File >
# Save As PNG shows the options window, a right click on the green block picks the transparent
# colour, Set Transparency and Show chessboard bkgd show the chessboard where the green was
# (screenshot); Proceed through the real save dialog over an old file writes a PNG whose tRNS
# (pngcheck) is that green, and the converter says "Successfully saved the file.".
# Usage: FileConvert_xvfb.sh PATH-TO-quillora [PREVIEW.png]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or pngcheck.
set -u

program=${1:?usage: $0 path-to-quillora [preview.png]}
keep_preview=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify pngcheck
start_private_session
app_err="$work/app.err"

make_photo "$work/photo.png" || fail "no photo"
"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# File > File Format Converter > Convert Single File.
open_converter_menu
xdotool key c
conv=$(wait_dialog 'File Format Converter')
[ -n "$conv" ] || fail "the converter did not open"
eval "$(xdotool getwindowgeometry --shell "$conv")"
cx=$X cy=$Y

# File > Open .... : the real open dialog, the photo's path typed.
focus_window "$conv" || fail "the converter does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the menu of alt+f did not open"
mark_windows
xdotool key --clearmodifiers o
type_into_new_dialog "$work/photo.png"
# The viewer shows the photo at actual size (centred in it): the red block 120 x 80, the green one
# beside it.
block=$(wait_red_block) || fail "the converter does not show the photo's red block at actual size"
read -r bw bh bx by <<<"$block"
c=$(pixel $((bx + bw / 2 + 120)) $((by + bh / 2)))
near "$c" "0 255 0" 40 || fail "the converter does not show the photo's green block: $c"
[ -n "$keep_preview" ] && cp "$work/shot.png" "${keep_preview%.png}-converter.png"

# File > Save As PNG: the options window.
png="$work/saved.png"
echo "old" >"$png"
focus_window "$conv" || fail "the converter does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the menu of alt+f did not open"
xdotool key --clearmodifiers p
win=$(wait_dialog 'PNG file save options')
[ -n "$win" ] || fail "the options window did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y
# The viewport (12, 4, 659 x 370) shows the image at 1:1 in its middle: a right click in the green
# block (image 180, 40).
xdotool mousemove --sync $((wx + 12 + (659 - 240) / 2 + 180)) $((wy + 4 + (370 - 160) / 2 + 40))
xdotool click 3
wait_screen_still
click_at $((wx + 204)) $((wy + 438)) # Set Transparency
click_at $((wx + 24)) $((wy + 550))  # Show chessboard bkgd
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/preview.png"
[ -n "$keep_preview" ] && cp "$work/preview.png" "$keep_preview"
convert "$work/preview.png" -crop "157x157+$((wx + 18))+$((wy + 382))" +repage "$work/shot.png"
chess=0 green=0
for py in 40 50 60; do
    for px in 100 120 140; do
        c=$(pixel "$px" "$py")
        near "$c" "240 226 226" 6 && chess=$((chess + 1))
        near "$c" "0 255 0" 60 && green=$((green + 1))
    done
done
[ "$chess" -ge 2 ] && [ "$green" = 0 ] || fail "no chessboard where the green was ($chess chess, $green green)"
mark_windows
click_at $((wx + 586)) $((wy + 549)) # Proceed

type_into_dialog 'Save As' "$png"
also_marked "$dialog"
answer_question alt+y "about the existing file" # replace the old file
_replaced() { [ "$(head -c 3 "$png" 2>/dev/null)" != old ]; }
wait_until _replaced || fail "no file was written at $png (the old one is there)"
message=$(wait_question) || fail "no message of the converter after the save"
report=$(pngcheck -v "$png" 2>&1) || fail "pngcheck refuses the PNG: $report"
echo "$report" | grep -q 'chunk tRNS' || fail "no tRNS in the PNG: $report"
for probe in "180 40 0 green" "60 40 1 red" "60 120 1 blue" "180 120 1 yellow"; do
    read -r x y want name <<<"$probe"
    a=$(convert "$png" -format "%[fx:int(p{$x,$y}.a+0.5)]" info:)
    [ "$a" = "$want" ] || fail "the saved PNG's $name block has alpha $a"
done
# The converter's message, then File > Exit of the converter and of the program.
xdotool key --clearmodifiers Return
wait_window_gone "$message" || fail "the converter's message stays open"
focus_window "$conv" || fail "the converter does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the menu of alt+f did not open"
xdotool key --clearmodifiers x
wait_window_gone "$conv"
xdotool search --onlyvisible --name '^File Format Converter$' >/dev/null 2>&1 && fail "the converter is still open"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
