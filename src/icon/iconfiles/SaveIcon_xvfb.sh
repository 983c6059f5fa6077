#!/usr/bin/env bash
# Starts the real program on a private X display with a picture and saves it as an icon as a user
# does: File > Save As Others > Save As ICO, 48 x 48 chosen in the size list, the transparency box
# ticked, a white pixel of the magnified view clicked (white is the transparent colour), Proceed, a
# path typed into the real save dialog, and No to loading the file. icotool then lists one 48 x 48
# entry of 4 bits (the label's "4 BPP   16-color": white, red and blue are standard colours), and
# icotool -x gives transparency where the white was and the colours elsewhere.
# Usage: SaveIcon_xvfb.sh PATH-TO-quillora [WINDOW.png]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or icotool. With a second argument the screen with the window is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [window.png]}
keep_window=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
app_err="$work/app.err"
trap cleanup EXIT

# 64 x 64: white, a red square and a blue one.
convert -size 64x64 xc:white -fill '#ff0000' -draw 'rectangle 8,8 31,31' -fill '#0000ff' \
    -draw 'rectangle 32,32 55,55' PNG24:"$work/photo.png" || fail "could not make the picture"

"$program" "$work/photo.png" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
sleep 1.5

# File > Save As Others (the twelfth item) > Save As ICO.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+f
sleep 0.4
for _ in $(seq 11); do
    xdotool key --clearmodifiers Down
    sleep 0.1
done
xdotool key --clearmodifiers Right
sleep 0.4
xdotool key --clearmodifiers Return
win=""
for _ in $(seq 50); do
    win=$(xdotool search --onlyvisible --name '^Save as Icon$' 2>/dev/null | head -n1) && [ -n "$win" ] && break
    sleep 0.2
done
[ -n "$win" ] || fail "Save As ICO did not show the window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X
wy=$Y

# The size list (third item, 48 x 48), the transparency box, then a white pixel of the view.
click_at $((wx + 170)) $((wy + 40))
sleep 0.5
xdotool key Down Down Return
sleep 1
click_at $((wx + 28)) $((wy + 218))
sleep 1
click_at $((wx + 307)) $((wy + 191))
sleep 1
import -window root "$work/shot.png" 2>/dev/null
[ -n "$keep_window" ] && cp "$work/shot.png" "$keep_window"
# The magnified view: each icon pixel a block of 4, the white corner now shows the window's grey.
near "$(pixel $((wx + 303)) $((wy + 187)))" "192 192 192" 40 || fail "the transparent corner does not show the background"
# The red square: 18 icon pixels of 4 screen pixels each (the last grid line inside it darkens one row).
red=$(convert "$work/shot.png" -crop 200x200+$((wx + 300))+$((wy + 184)) +repage -fill black +opaque '#ff0000' \
    -fill white -opaque '#ff0000' -format '%w' -trim info: 2>/dev/null)
case "$red" in 71 | 72) ;; *) fail "the red square is ${red:-not} wide in the view, not 18 blocks of 4" ;; esac

click_at $((wx + 355)) $((wy + 446)) # Proceed
dialog=""
for _ in $(seq 40); do
    dialog=$(xdotool search --onlyvisible --name '^File path$' 2>/dev/null | head -n1) &&
        [ -n "$dialog" ] && break
    sleep 0.2
done
[ -n "$dialog" ] || fail "Proceed did not show the save dialog"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/out.ico"
sleep 0.3
xdotool key Return
sleep 1.5
xdotool key Escape # the question about loading the file: No
sleep 1
[ -f "$work/out.ico" ] || fail "no icon was written"
list=$(icotool -l "$work/out.ico")
[ "$(echo "$list" | wc -l)" = 1 ] || fail "icotool lists: $list"
echo "$list" | grep -q -- '--width=48 --height=48 --bit-depth=4' || fail "icotool lists: $list"
mkdir -p "$work/x"
icotool -x -o "$work/x" "$work/out.ico" || fail "icotool could not extract the icon"
png=$(ls "$work/x"/*.png | head -n1)
alpha() { convert "$png" -format "%[fx:int(255*p{$1,$2}.a+0.5)]" info:; }
rgb() { convert "$png" -format "%[fx:int(255*p{$1,$2}.r+0.5)] %[fx:int(255*p{$1,$2}.g+0.5)] %[fx:int(255*p{$1,$2}.b+0.5)]" info:; }
[ "$(alpha 0 0)" = 0 ] || fail "the white corner is not transparent"
[ "$(alpha 47 0)" = 0 ] || fail "the white right edge is not transparent"
[ "$(alpha 12 12)" = 255 ] || fail "the red square is not opaque"
[ "$(rgb 12 12)" = "255 0 0" ] || fail "the red square reads $(rgb 12 12)"
[ "$(rgb 36 36)" = "0 0 255" ] || fail "the blue square reads $(rgb 36 36)"

file_exit "$main"
sleep 1
xdotool key Escape # a question about the document, if any: No
wait_gone || fail "the process is still running after File > Exit"
echo "passed"
exit 0
