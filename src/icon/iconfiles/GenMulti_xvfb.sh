#!/usr/bin/env bash
# Starts the real program on a private X display and generates icon items as a user does: the icon
# editor opened on an icon, File > Auto Generate Multi Items, Open with a 64 x 64 32-bit PNG master
# typed into the real open dialog, Generate with the default ticks, a path typed into the real save
# dialog, Yes to the question and OK to the result. icotool then lists the 18 items in the order of
# the columns (4, 8, 32 bits, sizes falling), the 32-bit column at 32 bits.
# Usage: GenMulti_xvfb.sh PATH-TO-quillora [WINDOW.png]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or icotool. With a second argument the screen with the window is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [window.png]}
keep_window=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
app_err="$work/app.err"
trap cleanup EXIT

convert -size 32x32 xc:none -fill '#ff0000' -draw 'rectangle 0,0 15,15' PNG32:"$work/quarter.png" ||
    fail "could not make the icon"
icotool -c -o "$work/quarter.ico" "$work/quarter.png" || fail "icotool could not make the icon"
# The master: a gradient whose alpha runs from 0 to 255 (partly transparent pixels).
convert -size 64x64 gradient:red-blue \( -size 64x64 gradient:black-white -rotate 90 \) -alpha off \
    -compose CopyOpacity -composite PNG32:"$work/master.png" || fail "could not make the master"

"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
open_icon "$work/quarter.ico"

# File > Auto Generate Multi Items (the third item).
focus_window "$editor" || fail "the window $editor does not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$editor")"
click_at $((X + 18)) $((Y + 10)) # the File menu of the editor's menu bar
wait_menu || fail "the editor's File menu did not open"
xdotool key --clearmodifiers Down Down Down Return
win=$(wait_dialog 'Generate Multi Items') || fail "the generate window did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X
wy=$Y

# Open: the master shown in the middle of the source image's white box (270 pixels square at 350,
# 66) once it is loaded; half transparent there, so it is not the box's white.
_master_shown() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    seen=$(pixel $((wx + 485)) $((wy + 201)))
    ! near "$seen" "255 255 255" 30
}
mark_windows
click_at $((wx + 392)) $((wy + 364)) # Open
type_into_new_dialog "$work/master.png"
wait_window_gone "$dialog" || fail "the open dialog stays open"
wait_until _master_shown || fail "the master is not shown after Open: $seen"
[ -n "$keep_window" ] && cp "$work/shot.png" "$keep_window"

# Generate: the save dialog, then the question, then the result (each a new window).
mark_windows
click_at $((wx + 485)) $((wy + 364)) # Generate
type_into_new_dialog "$work/out.ico"
also_marked "$dialog"
question=$(wait_new_window) || fail "no question came after the save dialog"
also_marked "$question"
xdotool key --clearmodifiers Return # Yes to the question
result=$(wait_new_window) || fail "no result came after Yes"
wait_file "$work/out.ico" || fail "no icon file was written"
xdotool key --clearmodifiers Return # OK to the result
wait_window_gone "$result" || fail "the result stays open after OK"
list=$(icotool -l "$work/out.ico")
[ "$(echo "$list" | wc -l)" = 18 ] || fail "icotool lists: $list"
# The sizes in the order of the columns; the 32-bit column at 32 bits (the paletted items are stored
# at the depth their final colours allow).
want="48 32 24 16 256 64 48 32 24 16 256 128 96 64 48 32 24 16"
got=$(echo "$list" | sed -E 's/.*--width=([0-9]+).*/\1/' | tr '\n' ' ' | sed 's/ $//')
[ "$got" = "$want" ] || fail "the items are $got, not $want"
[ "$(echo "$list" | tail -n 8 | grep -c -- '--bit-depth=32')" = 8 ] || fail "icotool lists: $list"
# The two PNG items (256 x 256) read by ImageMagick from their bytes (this icotool's -x refuses
# files holding PNG entries, while -l reads them).
for k in 5 11; do
    read -r size offset < <(od -An -tu4 -j $((6 + 16 * (k - 1) + 8)) -N 8 "$work/out.ico")
    dd if="$work/out.ico" of="$work/item$k.png" bs=1 skip="$offset" count="$size" 2>/dev/null
    [ "$(convert "$work/item$k.png" -format '%wx%h' info: 2>/dev/null)" = 256x256 ] ||
        fail "item $k is no 256 x 256 PNG"
done

echo "passed"
exit 0
