#!/usr/bin/env bash
# Starts the real program on a private X display, in a folder of three cursors (red, green and blue,
# hotspot (4, 6)), and assembles them into an animated cursor as a user does: Icon Editor > Open
# ICO/CUR (Ctrl+I) opens a 32 x 32 icon, ANIcursor > Assemble Cursor Files Into ANI File opens the
# assembler on the folder, the three files are dragged one by one with the mouse from its file list
# into the entries list (red, green, blue), and Create writes the .ani through the real save dialog.
# A RIFF walk finds three frames in that order, each a cursor that icotool lists with its hotspot.
# Usage: IconAniAssemble_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick, icotool or python3. With the second argument the screen with the filled
# entries list is kept there.
set -u

program=$(readlink -f "${1:?usage: $0 path-to-quillora [shot.png]}")
keep=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/xvfb-session.sh"
. "$here/../document/document_xvfb.sh"
. "$here/icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool python3
start_private_session
trap cleanup EXIT

make_quarters "$work/quarters.png" "$work/quarters.ico"
mkdir -p "$work/curs"
for c in red:ff0000 green:00ff00 blue:0000ff; do
    convert -size 32x32 "xc:#${c#*:}" PNG32:"$work/${c%%:*}.png" &&
        icotool -c --cursor -X 4 -Y 6 -o "$work/curs/${c%%:*}.cur" "$work/${c%%:*}.png" || fail "no cursor ${c%%:*}"
done
ani="$work/made.ani"
start_program "$work/curs"
open_icon "$work/quarters.ico"

editor_keys alt+a a
win=$(wait_window '^Assemble CUR Files Into ANI File') || fail "the assembler did not open"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
# The file list (220, 10, 170 x 330) lists blue.cur, green.cur, red.cur; a click on the first row
# highlights it, and the highlight gives the rows' height.
click_at $((X + 220 + 60)) $((Y + 10 + 10))
shoot
read -r hw hh hx hy < <(convert "$work/shot.png" -crop 160x320+$((X + 224))+$((Y + 12)) +repage -fuzz 15% \
    -fill black +opaque '#308cc6' -fill white -opaque '#308cc6' -format '%@' info: |
    sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
[ "${hh:-0}" -ge 10 ] && [ "${hh:-0}" -le 30 ] || fail "no highlighted row in the file list (${hh:-?} high)"
row_y() { echo $((Y + 12 + hy + hh * ($1 - 1) + hh / 2)); }
# Drags of rows 3, 2 and 1 into the entries list (470, 10, 280 x 330).
for r in 3 2 1; do
    drag $((X + 220 + 60)) "$(row_y "$r")" $((X + 470 + 140)) $((Y + 10 + 200))
    sleep 0.5
done
shoot
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
# Create (396, 112) and the real save dialog.
click_at $((X + 396 + 34)) $((Y + 40 + 72 + 14))
answer_file_dialog "Save" "$ani"
wait_file "$ani" || fail "no .ani was created"
sleep 0.5
xdotool key --clearmodifiers Return # "ANI successfully created."

python3 - "$ani" "$work" <<'PY' || fail "the created file is not the animated cursor of the three frames"
import struct, sys
f = open(sys.argv[1], "rb").read()
assert f[:4] == b"RIFF" and f[8:12] == b"ACON", "not RIFF ACON"
assert struct.unpack("<I", f[4:8])[0] + 8 == len(f), "RIFF size"
p, icons, anih = 12, [], None
while p + 8 <= len(f):
    cid, size = f[p:p + 4], struct.unpack("<I", f[p + 4:p + 8])[0]
    body = f[p + 8:p + 8 + size]
    if cid == b"anih":
        anih = struct.unpack("<9I", body[:36])
    elif cid == b"LIST" and body[:4] == b"fram":
        q = 4
        while q < size:
            n = struct.unpack("<I", body[q + 4:q + 8])[0]
            icons.append(body[q + 8:q + 8 + n])
            q += 8 + n + (n & 1)
    p += 8 + size + (size & 1)
assert p == len(f), "chunks do not end with the file"
assert anih and anih[1] == 3, f"anih {anih}"
assert len(icons) == 3, f"{len(icons)} frames"
for i, b in enumerate(icons):
    open(f"{sys.argv[2]}/made{i + 1}.cur", "wb").write(b)
PY
k=0
for want in FF0000FF 00FF00FF 0000FFFF; do
    k=$((k + 1))
    l=$(icotool -l "$work/made$k.cur")
    echo "$l" | grep -q -- '--cursor.*--width=32 --height=32.*--hotspot-x=4 --hotspot-y=6' ||
        fail "frame $k is not the 32 x 32 cursor with hotspot (4, 6): $l"
    icotool -x -o "$work/made$k.png" "$work/made$k.cur" || fail "icotool cannot extract frame $k"
    got=$(convert "$work/made$k.png" -format '%[hex:p{10,10}]' info:)
    [ "$got" = "$want" ] || fail "frame $k is $got, not $want"
done
echo "three dragged cursors assembled into $ani: red, green, blue"
exit 0
