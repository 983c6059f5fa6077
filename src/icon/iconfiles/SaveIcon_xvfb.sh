#!/usr/bin/env bash
# Starts the real program on a private X display with a picture and saves it as an icon as a user
# does: File > Save As Others > Save As ICO, 48 x 48 chosen in the size list, the transparency box
# ticked, a white pixel of the magnified view clicked (white is the transparent colour), Proceed, a
# path typed into the real save dialog, and No to loading the file. icotool then lists one 48 x 48
# entry of 4 bits (the label's "4 BPP   16-color": white, red and blue are standard colours), and
# icotool -x gives transparency where the white was and the colours elsewhere. Then Save As CUR as
# a quick user does: a right click on a cell of the magnified view picks the hotspot (which flashes
# for a moment) and Proceed is clicked 50 ms later, while the flash goes on; the save dialog comes
# all the same, and icotool reads the cursor with that hotspot and the picture's own colour there.
# Usage: SaveIcon_xvfb.sh PATH-TO-quillora [WINDOW.png [CURSOR.png]]. Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick or icotool. With a second argument the screen with the window is kept
# there, with a third the screen right after Proceed was clicked on the cursor's window.
set -u

program=${1:?usage: $0 path-to-quillora [window.png [cursor.png]]}
keep_window=${2:-}
keep_cursor=${3:-}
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
# The picture is shown: its red square (24 pixels, eroded by 4 all round).
wait_red_block 12 24 12 24 >/dev/null || fail "the picture's red square is not shown"

# Save As ICO.
save_as_others 0 'Save as Icon'

# The red square of the magnified view in $work/shot.png: its width in $red, its corner in the
# view's area (200 x 200 from 300, 184 in the window) in $rx $ry.
view_red() {
    local box
    box=$(convert "$work/shot.png" -crop 200x200+$((wx + 300))+$((wy + 184)) +repage -fill black +opaque '#ff0000' \
        -fill white -opaque '#ff0000' -format '%@' info: 2>/dev/null)
    read -r red _ rx ry < <(echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
}
# The red square: 18 icon pixels of 4 screen pixels each (the last grid line inside it darkens one row).
red_at_48() {
    import -window root "$work/shot.png" 2>/dev/null && view_red && case "$red" in 71 | 72) ;; *) false ;; esac
}

# The size list (third item, 48 x 48): the view shows the picture at that size.
click_at $((wx + 170)) $((wy + 40))
wait_menu || fail "the size list did not open"
xdotool key Down Down Return
wait_menu_closed || fail "the size list stays open"
wait_until red_at_48 || fail "the red square is ${red:-not} wide in the view, not 18 blocks of 4"
# The transparency box: ticked.
note_area $((wx + 18)) $((wy + 208)) 20 20
click_at $((wx + 28)) $((wy + 218))
wait_area_changed || fail "the transparency box does not change when clicked"
# A white pixel of the view: the magnified view's white corner now shows the window's grey.
click_at $((wx + 307)) $((wy + 191))
wait_colour $((wx + 303)) $((wy + 187)) "192 192 192" ||
    fail "the transparent corner does not show the background (but $seen)"
[ -n "$keep_window" ] && cp "$work/shot.png" "$keep_window"
view_red
case "$red" in 71 | 72) ;; *) fail "the red square is ${red:-not} wide in the view, not 18 blocks of 4" ;; esac

# After Proceed: the path typed into the save dialog, No to loading the file, and the one entry
# icotool lists (it must match PATTERN) extracted as $png. Usage: save_and_list FILE WHAT PATTERN
# WHY (WHY: what a missing save dialog means).
save_and_list() {
    local file=$1 what=$2 pattern=$3 why=$4
    dialog=$(wait_until _window_matching '^File path$') || fail "$why"
    wait_settled "$dialog" && focus_window "$dialog" || fail "the $what's save dialog does not take the keyboard"
    mark_windows
    type_over "$file" "$dialog"
    answer_question Escape "about loading the $what" # No
    wait_file "$file" || fail "no $what was written"
    list=$(icotool -l "$file")
    [ "$(echo "$list" | wc -l)" = 1 ] || fail "icotool lists: $list"
    echo "$list" | grep -q -- "$pattern" || fail "icotool lists the $what as: $list"
    rm -rf "$work/x"
    mkdir -p "$work/x"
    icotool -x -o "$work/x" "$file" || fail "icotool could not extract the $what"
    png=$(ls "$work/x"/*.png | head -n1)
}

click_at $((wx + 355)) $((wy + 446)) # Proceed
save_and_list "$work/out.ico" icon '--width=48 --height=48 --bit-depth=4' "Proceed did not show the save dialog"
alpha() { convert "$png" -format "%[fx:int(255*p{$1,$2}.a+0.5)]" info:; }
rgb() { convert "$png" -format "%[fx:int(255*p{$1,$2}.r+0.5)] %[fx:int(255*p{$1,$2}.g+0.5)] %[fx:int(255*p{$1,$2}.b+0.5)]" info:; }
[ "$(alpha 0 0)" = 0 ] || fail "the white corner is not transparent"
[ "$(alpha 47 0)" = 0 ] || fail "the white right edge is not transparent"
[ "$(alpha 12 12)" = 255 ] || fail "the red square is not opaque"
[ "$(rgb 12 12)" = "255 0 0" ] || fail "the red square reads $(rgb 12 12)"
[ "$(rgb 36 36)" = "0 0 255" ] || fail "the blue square reads $(rgb 36 36)"

# Save As CUR: the picture at 32 x 32 (its red square on pixels 4 to 15, the blue one on 16 to 27),
# magnified in cells of 6 pixels: the red square 12 cells from cell 4 (a grid line darkens its
# first column).
save_as_others 1 'Save as Cursor'
cursor_view() { import -window root "$work/shot.png" 2>/dev/null && view_red && [ "${red:-0}" = 71 ]; }
wait_until cursor_view || fail "the cursor's view shows no red square 12 cells of 6 wide (${red:-none})"
# The view's top left corner on the screen, and the middle of its cell (20, 22), in the blue square.
vx=$((wx + 300 + rx - 25))
vy=$((wy + 184 + ry - 25))
hx=$((vx + 20 * 6 + 3))
hy=$((vy + 22 * 6 + 3))
mark_windows
# The right click, and Proceed 50 ms later (the pace of a quick hand, within the flash).
xdotool mousemove --sync "$hx" "$hy" click 3 sleep 0.05 mousemove $((wx + 355)) $((wy + 446)) click 1
[ -n "$keep_cursor" ] && import -window root "$keep_cursor" 2>/dev/null
save_and_list "$work/out.cur" cursor '--hotspot-x=20 --hotspot-y=22' \
    "Proceed clicked during the hotspot's flash showed no save dialog (the press was lost)"
[ "$(rgb 20 22)" = "0 0 255" ] && [ "$(alpha 20 22)" = 255 ] ||
    fail "the hotspot's pixel reads $(rgb 20 22) at alpha $(alpha 20 22), not the picture's blue"
[ "$(rgb 8 8)" = "255 0 0" ] || fail "the red square reads $(rgb 8 8) in the cursor"

file_exit "$main"
# A question about the document, if any, is answered No.
answer_until_gone Escape || fail "the process is still running after File > Exit"
echo "passed"
exit 0
