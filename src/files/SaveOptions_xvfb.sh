#!/usr/bin/env bash
# The GIF/PNG save options window with real input on a private X display, through the document's
# saves: the real program opens a photo (red | green over blue | yellow) from its command line.
# File > Save As PNG > Select Option From Panel shows the options window; a right click on the green
# block picks the transparent colour, Set Transparency and Show chessboard bkgd show the chessboard
# in the preview where the green was (screenshot); Proceed through the real save dialog writes a PNG
# whose tRNS (pngcheck) is that green. File > Save As GIF > Select Option From Panel with Set
# Interlaced gives an interlaced GIF (gifsicle). The old files are replaced, never deleted first.
# Usage: SaveOptions_xvfb.sh PATH-TO-quillora [PREVIEW.png]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick, pngcheck or gifsicle.
set -u

program=${1:?usage: $0 path-to-quillora [preview.png]}
keep_preview=${2:-}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify pngcheck gifsicle
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.jpg"

# save_panel DOWNS TITLE: File > the save item DOWNS steps down > Select Option From Panel; waits
# for the options window titled TITLE ($win, its client corner $wx $wy).
save_panel() {
    focus_window "$main" || fail "the window $main does not take the keyboard"
    xdotool key --clearmodifiers alt+f
    wait_menu || fail "the menu of alt+f did not open"
    for _ in $(seq "$1"); do
        xdotool key --clearmodifiers Down
    done
    xdotool key --clearmodifiers Right
    wait_submenu || fail "the save item's menu did not open"
    xdotool key --clearmodifiers s
    win=$(wait_dialog "$2") || fail "the window '$2' did not open"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$X wy=$Y
}

# save_dialog PATH: types PATH into the real save dialog and accepts it; waits for the new file
# in place of the old one ("old") and for the question "Load the saved file?". The windows shown
# before the command that opened the dialog are noted (mark_windows).
_replaced() { [ "$(head -c 3 "$1" 2>/dev/null)" != old ]; }
save_dialog() {
    type_into_dialog 'Save As' "$1"
    also_marked "$dialog"
    # The dialog's question about the existing file: Yes.
    wait_question >/dev/null || fail "no question about the existing $1"
    wait_screen_still || fail "the screen does not keep still"
    cp "$work/shot.png" "$work/replace.png"
    answer_question alt+y "about the existing $1"
    wait_until _replaced "$1" || fail "no file was written at $1 (the old one is there)"
    wait_question >/dev/null || fail "no question about loading $1"
}

# ---- PNG ------------------------------------------------------------------------------------------
png="$work/saved.png"
echo "old" >"$png"
save_panel 9 "PNG file save options"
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
# The preview box (18, 382, 157 x 157): the photo fitted, its green quarter top right.
convert "$work/preview.png" -crop "157x157+$((wx + 18))+$((wy + 382))" +repage "$work/box.png"
cp "$work/box.png" "$work/shot.png"
chess=0 green=0
for py in 40 50 60; do
    for px in 100 120 140; do
        c=$(pixel "$px" "$py")
        near "$c" "240 226 226" 6 && chess=$((chess + 1))
        near "$c" "0 255 0" 60 && green=$((green + 1))
    done
done
[ "$chess" -ge 2 ] && [ "$green" = 0 ] || fail "no chessboard where the green was ($chess chess, $green green)"
red=$(pixel 30 50)
near "$red" "255 0 0" 60 || fail "the red quarter is not in the preview: $red"
mark_windows
click_at $((wx + 586)) $((wy + 549)) # Proceed
save_dialog "$png"
report=$(pngcheck -v "$png" 2>&1) || fail "pngcheck refuses the PNG: $report"
echo "$report" | grep -q 'chunk tRNS' || fail "no tRNS in the PNG: $report"
# The tRNS colour is the green: transparent there and nowhere else.
for probe in "180 40 0 green" "60 40 1 red" "60 120 1 blue" "180 120 1 yellow"; do
    read -r x y want name <<<"$probe"
    a=$(convert "$png" -format "%[fx:int(p{$x,$y}.a+0.5)]" info:)
    [ "$a" = "$want" ] || fail "the saved PNG's $name block has alpha $a"
done
answer_question n "about loading the PNG" # "Load the saved file?": No

# ---- GIF ------------------------------------------------------------------------------------------
gif="$work/saved.gif"
echo "old" >"$gif"
save_panel 8 "GIF file save options"
click_at $((wx + 574)) $((wy + 438)) # Set Interlaced
mark_windows
click_at $((wx + 586)) $((wy + 549)) # Proceed
save_dialog "$gif"
info=$(gifsicle --info "$gif" 2>&1) || fail "gifsicle refuses the GIF: $info"
echo "$info" | grep -q interlaced || fail "the GIF is not interlaced: $info"
[ "$(identify -format '%w %h' "$gif[0]")" = "240 160" ] || fail "the GIF is not 240 x 160"
answer_question n "about loading the GIF"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
