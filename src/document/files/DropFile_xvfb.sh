#!/usr/bin/env bash
# Drags files onto the document's canvas from another program on a private X display, with real
# input, as a user drags them from a file manager: a small drag source of the tests starts the drag
# when the button is pressed on its window, the pointer carries it to the canvas and lets go.
#   1. files the canvas refuses (an extension it does not list, a name without one), over the image
#      and over the margin beside it: the drag is refused and the program keeps running with its
#      photo on the screen;
#   2. a PNG over the margin and then one over the image: each is accepted and opened in place of
#      the photo;
#   3. File > Exit ends the program with status 0.
# Usage: DropFile_xvfb.sh PATH-TO-quillora PATH-TO-quillora_drag_source. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora path-to-quillora_drag_source}
source_program=${2:?usage: $0 path-to-quillora path-to-quillora_drag_source}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.jpg"

# The drag source's window stands at the screen's bottom right, clear of the program's windows.
src_x=1120
src_y=900

# drag_file X Y FILE: starts the drag source with FILE, presses the button on its window, carries
# the pointer to X Y and lets go there; prints the source's verdict ("accepted" or "refused").
drag_file() {
    local pid i steps=12 sx=$((src_x + 60)) sy=$((src_y + 40))
    "$source_program" "$src_x" "$src_y" "$3" >"$work/source.out" 2>"$work/source.err" &
    pid=$!
    local win X Y WIDTH HEIGHT SCREEN WINDOW
    # The press lands inside the source's window, raised above the program's (a window manager
    # keeps a window that did not take the focus below the active one), wherever it stands.
    win=$(wait_for_window 'Quillora drag source') || fail "the drag source did not open"
    wait_settled "$win" && focus_window "$win" || fail "the drag source does not take the keyboard"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    sx=$((X + 60)) sy=$((Y + 40))
    xdotool mousemove --sync "$sx" "$sy"
    xdotool mousedown 1
    for i in $(seq "$steps"); do
        # The pace of a hand: each move reaches the programs as a move of its own.
        xdotool mousemove --sync $((sx + ($1 - sx) * i / steps)) $((sy + ($2 - sy) * i / steps))
        sleep 0.03
    done
    # A small move over the target, as a hand that comes to rest.
    xdotool mousemove --sync $(($1 + 1)) "$2"
    xdotool mouseup 1
    # The source ends once the drag has its verdict.
    wait_until _source_ended "$pid" || echo "the drag source did not end" >&2
    kill_own "$pid"
    wait "$pid" 2>/dev/null
    cat "$work/source.out"
}

alive() {
    kill -0 "$app_pid" 2>/dev/null
}
_source_ended() { ! kill -0 "$1" 2>/dev/null; }

echo "not an image" >"$work/notes.txt"
echo "no extension" >"$work/README"
# The image (its red block) and a point of the canvas's margin, just right of the photo.
on_image="$((x0 + 60)) $((y0 + 40))"
on_margin="$((x0 + 240 + 14)) $((y0 + 40))"

for file in "$work/notes.txt" "$work/README"; do
    for where in image margin; do
        if [ "$where" = image ]; then set -- $on_image; else set -- $on_margin; fi
        verdict=$(drag_file "$1" "$2" "$file")
        wait_red_block >/dev/null
        alive || fail "the program died after $file was dragged over the $where"
        [ "$verdict" = refused ] || fail "the drag of $file over the $where was \"$verdict\", not refused"
    done
done
wait_red_block >/dev/null || fail "the photo is not on the screen after the refused drags"

# Accepted files: a green picture over the margin, then a cyan one over the image, each opened in
# place of what was shown.
convert -size 200x120 xc:'#00ff00' "$work/green.png" || fail "could not make the green picture"
convert -size 200x120 xc:'#00ffff' "$work/cyan.png" || fail "could not make the cyan picture"
set -- $on_margin
verdict=$(drag_file "$1" "$2" "$work/green.png")
[ "$verdict" = accepted ] || fail "the drag of green.png over the margin was \"$verdict\""
alive || fail "the program died after a PNG was dropped on the margin"
wait_pixel $((x0 + 100)) $((y0 + 60)) "0 255 0" || fail "the dropped green picture is not shown ($seen)"
set -- $on_image
verdict=$(drag_file "$1" "$2" "$work/cyan.png")
[ "$verdict" = accepted ] || fail "the drag of cyan.png over the image was \"$verdict\""
alive || fail "the program died after a PNG was dropped on the image"
wait_pixel $((x0 + 100)) $((y0 + 60)) "0 255 255" || fail "the dropped cyan picture is not shown ($seen)"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"

echo "passed"
exit 0
