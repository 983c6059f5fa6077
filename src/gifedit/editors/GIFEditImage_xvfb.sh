#!/usr/bin/env bash
# Starts the real program on a private X display and edits one frame as a user does: Animated GIF >
# Open and the real file dialog open a three-frame fixture (blue, green, grey, each with a white
# square); Edit frame series > Edit Image opens the frame image editor on frame 1; a click on the
# palette cell holding white picks the paint colour; the paint brush draws a stroke across the blue;
# Ctrl+U takes it back and Ctrl+R brings it again; "Apply Edit To Current Frame" writes it into the
# frame and the editor's display shows it; Save through the real dialog. ImageMagick's coalesced
# frame 1 then has the stroke in white and blue elsewhere outside the square, frames 2 and 3 are
# unchanged, and gifsicle reads the file without a warning.
# Usage: GIFEditImage_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or gifsicle. With a folder the screenshots of each step are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../gifedit_xvfb.sh"
require_tools Xvfb xdotool convert import gifsicle
start_private_session

# The first screen pixel of exactly COLOUR (#rrggbb) inside the box W H X Y: "x y", or nothing.
find_colour() {
    convert "$work/shot.png" -crop "$2x$3+$4+$5" +repage -depth 8 txt:- 2>/dev/null |
        grep -i -m1 "$1" | sed -n "s/^\([0-9]*\),\([0-9]*\):.*/\1 \2/p" |
        { read -r fx fy && echo $((fx + $4)) $((fy + $5)); }
}

fixture="$work/three.gif"
convert -delay 20 -loop 0 \
    \( -size 64x48 xc:blue -fill white -draw "rectangle 4,4 11,11" \) \
    \( -size 64x48 xc:lime -fill white -draw "rectangle 4,4 11,11" \) \
    \( -size 64x48 xc:gray -fill white -draw "rectangle 4,4 11,11" \) "$fixture" || fail "could not make the fixture"
saved="$work/three_edited.gif"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# Animated GIF > Open: the real dialog, the fixture's path typed into it.
open_in_editor "$fixture"
eval "$(xdotool getwindowgeometry --shell "$editor")"
import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
divider=$(convert "$work/shot.png" -crop 1x160+$((X + 40))+$((Y + 100)) +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,\([0-9]*\): .*#000000.*/\1/p' | head -n1)
[ -n "$divider" ] || fail "the film strip's divider is not on the screen"
cy=$((Y + 100 + divider - 116 - 39))
disp_x=$((X + 214 + 285))
disp_y=$((cy + 68 + 134))
button() {
    local s=$1
    [ "$s" -ge 17 ] && s=$((s - 1))
    echo $((X + 223 + 56 * (s % 10) + 27)) $((cy + 385 + 42 * (s / 10) + 20))
}
wait_pixel "$disp_x" "$disp_y" "0 0 255" || fail "frame 1 (blue) is not shown, saw $seen"
EX=$X
shot 1-opened

# Edit frame series, then its "Edit Image".
read -r bx by < <(button 11)
click_at "$bx" "$by"
wait_screen_still
px=$((X + 219))
py=$((cy + 367 + 16 + 2))
click_at $((px + 174 + 42)) $((py + 2 + 28 + 13))
win=$(wait_dialog 'Edit Image')
[ -n "$win" ] || fail "the frame image editor did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
shot 2-edit-image
# The client area's origin from the palette grid: its first cell holds the frame's blue (entry 0)
# from (7, 117) of the client area.
read -r gx gy < <(find_colour '#0000FF' 200 400 "$X" "$Y")
[ -n "${gx:-}" ] || fail "the palette grid is not on the screen"
ox=$((gx - 7))
oy=$((gy - 117))
# The canvas: the frame's blue, right of the left panel.
read -r cx cy0 < <(find_colour '#0000FF' $((WIDTH - 220)) $((HEIGHT - 100)) $((ox + 210)) $((oy + 78)))
[ -n "${cx:-}" ] || fail "the frame is not on the canvas"
# The palette: the cell of white (the frame's palette holds blue and white).
read -r wx wy < <(find_colour '#FFFFFF' 176 256 $((ox + 7)) $((oy + 117)))
[ -n "${wx:-}" ] || fail "no white cell in the palette"
click_at $((wx + 3)) $((wy + 2))
# The paint brush: the first tool image of the toolbox.
click_at $((ox + 30)) $((oy + 460))
# A brush of 5 pixels: the brush list's fifth entry.
click_at $((ox + 70 + 10 + 40)) $((oy + 46 + 332 + 16 + 11))
wait_menu || fail "the brush list did not open"
xdotool key Home Down Down Down Down Return
wait_menu_closed || fail "the brush list did not close"
wait_screen_still
shot 3-tools
# A stroke across the blue, from (20, 30) to (50, 30) of the frame.
drag $((cx + 20)) $((cy0 + 30)) $((cx + 50)) $((cy0 + 30))
wait_pixel $((cx + 35)) $((cy0 + 30)) "255 255 255" 10 || fail "the stroke is not on the canvas, saw $seen"
shot 4-stroke
xdotool key ctrl+u
wait_pixel $((cx + 35)) $((cy0 + 30)) "0 0 255" 10 || fail "Ctrl+U did not take the stroke back, saw $seen"
shot 5-undo
xdotool key ctrl+r
wait_pixel $((cx + 35)) $((cy0 + 30)) "255 255 255" 10 || fail "Ctrl+R did not bring the stroke back, saw $seen"
shot 6-redo
# "Apply Edit To Current Frame": the second tool-bar button.
click_at $((ox + 2 + 33 + 16)) $((oy + 2 + 1 + 14))
wait_closed_window 'Edit Image'
xdotool search --onlyvisible --name '^Edit Image$' >/dev/null 2>&1 && fail "the frame image editor is still open"
wait_screen_still
shot 7-applied
# The editor's display shows frame 1 with a white stroke across its middle row.
import -window root "$work/shot.png" 2>/dev/null
X=$EX
strip=$(convert "$work/shot.png" -crop 500x300+$((X + 214))+$((cy + 68)) +repage -fill black +opaque white \
    -fill white -opaque white -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null)
[ "${strip:-0}" -gt 200 ] || fail "the editor's display shows no stroke (white pixels: ${strip:-none})"

# Close the series panel; Save through the real dialog.
click_at $((px + 470 + 42)) $((py + 86 + 13))
wait_screen_still
save_as "$saved"
shot 8-saved
read -r bx by < <(button 19)
mark_windows
click_at "$bx" "$by"
wait_question >/dev/null || fail "no question came"
answer_question Return "on the editor's Exit"
wait_window_gone "$editor" || fail "the editor stays open after Exit"

info=$(gifsicle --info "$saved") || fail "gifsicle cannot read the saved file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the saved file: $info"
echo "$info" | grep -q "3 images" || fail "the saved file does not hold three frames: $info"
px() { convert "$saved" -coalesce "$saved.%d.png" 2>/dev/null; file_pixel "$saved.$1.png" "$2" "$3"; }
[ "$(px 0 35 30)" = "255,255,255" ] || fail "frame 1 has no white stroke: $(px 0 35 30)"
[ "$(px 0 35 10)" = "0,0,255" ] || fail "frame 1 changed off the stroke: $(px 0 35 10)"
for i in 1 2; do
    a=$(convert "$fixture[$i]" -coalesce -depth 8 rgb:- | md5sum)
    b=$(convert "$saved.$i.png" -depth 8 rgb:- | md5sum)
    [ "$a" = "$b" ] || fail "frame $((i + 1)) changed"
done

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
echo "passed"
exit 0
