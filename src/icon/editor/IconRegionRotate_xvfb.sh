#!/usr/bin/env bash
# Starts the real program on a private X display with a window manager and turns a part of an icon
# as a user does: Icon Editor > Open ICO/CUR (Ctrl+I) opens a 32 x 32 icon of red, green and blue
# quarters made by icotool, the Region tool (Shift+F6) and a real drag frame the 8 x 4 block at
# (12, 13) across the quarters' borders, Rotate > Flip Horizontal mirrors that block alone while the
# rest of the canvas stays as it was, Rotate > Rotate Right turns the floating block into a 4 x 8 one
# at the same corner, F2 ends the region, and File > Save As (Ctrl+T) writes the icon, whose pixels
# icotool reads back as the canvas showed them.
# Usage: IconRegionRotate_xvfb.sh PATH-TO-quillora [SCREEN.png]. Exits 77 (skipped) without Xvfb,
# xdotool, openbox, ImageMagick or icotool. With the second argument the screen after the flip is
# kept there.
set -u

program=${1:?usage: $0 path-to-quillora [flipped.png]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool xprop openbox convert import icotool
start_private_session
trap cleanup EXIT
# The window manager gives the windows frames and the keyboard focus as on a desktop; it ends with
# the X server.
openbox --sm-disable >"$work/wm.log" 2>&1 &
for _ in $(seq 30); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.2
done

make_quarters "$work/quarters.png" "$work/quarters.ico"
saved="$work/region.ico"

start_program
open_icon "$work/quarters.ico"
canvas_red_quarter

# A picture as letters, one line a row: r(ed), g(reen), b(lue), t (transparent: alpha 0, or the
# canvas grey), ? for anything else; reads ImageMagick's pixel listing.
letters() {
    awk '/^#/ { next } {
        split($1, xy, /[,:]/); x = xy[1]; y = xy[2]
        v = $0; sub(/^[^(]*\(/, "", v); sub(/\).*/, "", v); n = split(v, c, ",")
        r = c[1]; g = c[2]; b = c[3]; a = n > 3 ? c[4] : 255
        if (a == 0) l = "t"
        else if (r > 215 && g < 40 && b < 40) l = "r"
        else if (r < 40 && g > 215 && b < 40) l = "g"
        else if (r < 40 && g < 40 && b > 215) l = "b"
        else if (r > 176 && r < 208 && g > 176 && g < 208 && b > 176 && b < 208) l = "t"
        else l = "?"
        row[y] = row[y] l; if (y > last) last = y
    } END { for (y = 0; y <= last; y++) print row[y] }'
}
# The canvas of $work/shot.png as letters, the centre of each block of 12 screen pixels.
canvas_letters() {
    convert "$work/shot.png" -crop 384x384+"$cx"+"$cy" +repage -sample 32x32 -depth 8 txt:- | letters >"$work/cells"
}
# Row Y of the letters in FILE (default $work/cells), blocks FROM..TO (default 8..23).
row_of() {
    sed -n "$(($1 + 1))p" "${4:-$work/cells}" | cut -c$((${2:-8} + 1))-$((${3:-23} + 1))
}
# Waits for row Y of blocks 8..23 to read WANT; the last reading stays in $seen.
_row_reads() {
    shoot && canvas_letters
    seen=$(row_of "$1")
    [ "$seen" = "$2" ]
}
wait_row() { wait_until _row_reads "$@"; }
# True once the screen's area noted by note_area looks otherwise (the region's frame may move).
_area_differs() {
    shoot && convert "$work/shot.png" -crop "$_noted_area" +repage "$work/area-now.png" 2>/dev/null &&
        [ "$(differing_pixels "$work/area-now.png" "$work/noted-area.png" 3%)" != 0 ]
}
# Rows "Y WANT" of blocks 8..23 in FILE; $when ends the failure message.
check_rows() {
    local file=$1 pair y want got
    shift
    for pair in "$@"; do
        read -r y want <<<"$pair"
        got=$(row_of "$y" 8 23 "$file")
        [ "$got" = "$want" ] || fail "row $y $when reads $got, not $want"
    done
}
# The quarters' own rows 2 and 28, whole, stay.
check_corners() {
    [ "$(row_of 2 0 31 "$1")" = rrrrrrrrrrrrrrrrgggggggggggggggg ] || fail "row 2 $when reads $(row_of 2 0 31 "$1")"
    [ "$(row_of 28 0 31 "$1")" = bbbbbbbbbbbbbbbbtttttttttttttttt ] || fail "row 28 $when reads $(row_of 28 0 31 "$1")"
}

# The Region tool, then a real drag from block (12, 13) to block (19, 16): an 8 x 4 block whose top
# three rows are four red and four green, and whose last row is four blue and four transparent.
# A press snaps to the nearest grid line, a drag to the line past the block under the pointer: both
# ends are taken near the top-left corner of their blocks.
editor_keys shift+F6
note_area $((cx + 11 * 12)) $((cy + 12 * 12)) $((10 * 12)) $((6 * 12))
drag $((cx + 12 * 12 + 2)) $((cy + 13 * 12 + 2)) $((cx + 19 * 12 + 2)) $((cy + 16 * 12 + 2))
wait_until _area_differs || fail "the drag framed no region"

# Rotate > Flip Horizontal: inside the block green comes before red and transparent before blue;
# beside it, above it and below it nothing moves.
editor_keys alt+r h
wait_row 14 rrrrggggrrrrgggg || fail "row 14 after the flip reads $seen, not rrrrggggrrrrgggg"
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
when="after the flip"
check_rows "$work/cells" "12 rrrrrrrrgggggggg" "13 rrrrggggrrrrgggg" "16 bbbbttttbbbbtttt" "17 bbbbbbbbtttttttt"
check_corners "$work/cells"

# Rotate > Rotate Right: the floating block, 4 x 8 now, keeps its corner (12, 13); its last row
# (transparent, then blue) becomes its first column, its green its top half and its red its lower
# half; columns 16..19 of rows 13..16 are the hole it left.
editor_keys alt+r r
wait_row 14 rrrrtgggttttgggg || fail "row 14 after the turn reads $seen, not rrrrtgggttttgggg"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.turned.png"
when="after the turn"
turned=("13 rrrrtgggttttgggg" "16 bbbbtgggtttttttt" "17 bbbbbrrrtttttttt" "20 bbbbbrrrtttttttt"
    "21 bbbbbbbbtttttttt" "12 rrrrrrrrgggggggg")
check_rows "$work/cells" "${turned[@]}"
check_corners "$work/cells"

# F2 (the Paint tool) ends the region where it stands; File > Save As through the real dialog, and
# icotool's picture of the saved icon reads as the canvas did.
editor_keys F2
xdotool key --clearmodifiers ctrl+t
answer_file_dialog "Save" "$saved"
wait_file "$saved" || fail "nothing was saved"
icotool -l "$saved" | grep -q -- '--width=32 --height=32' || fail "icotool does not read a 32 x 32 icon: $(icotool -l "$saved")"
icotool -x -o "$work/back.png" "$saved" || fail "icotool could not extract the saved icon"
convert "$work/back.png" -depth 8 txt:- | letters >"$work/saved"
when="of the saved icon"
check_rows "$work/saved" "${turned[@]}"
check_corners "$work/saved"
echo "framed, flipped, turned, ended and saved: $saved"
exit 0
