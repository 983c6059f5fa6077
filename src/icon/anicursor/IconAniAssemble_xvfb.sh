#!/usr/bin/env bash
# Starts the real program on a private X display, in a folder of three cursors (red, green and blue,
# hotspot (4, 6)), and assembles them into an animated cursor as a user does: Icon Editor > Open
# ICO/CUR (Ctrl+I) opens a 32 x 32 icon, ANIcursor > Assemble Cursor Files Into ANI File opens the
# assembler on the folder, the three files are dragged one by one with the mouse from its file list
# into the entries list (red, green, blue), and Create writes the .ani through the real save dialog.
# A RIFF walk finds three frames in that order, each a cursor that icotool lists with its hotspot
# (the green cursor has a byte more than its images, so its frame chunk is of odd size and padded).
# Then a few lines of Python give those frames five steps, blue, red, green, green, red, by a "seq "
# chunk; after Close, Extract > Extract Cursors From ANI opens that file through the real Open
# dialog, and Extract All, OK in the folder chooser and Yes write five cursor files whose colours
# icotool finds in step order.
# Usage: IconAniAssemble_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick, icotool or python3. With the second argument the screen with the filled
# entries list is kept there, and the screen with the message after Extract All in SHOT.all.png.
set -u

program=$(readlink -f "${1:?usage: $0 path-to-quillora [shot.png]}")
keep=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/xvfb-session.sh"
. "$here/../../document/document_xvfb.sh"
. "$here/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool python3
start_private_session
trap cleanup EXIT

make_quarters "$work/quarters.png" "$work/quarters.ico"
mkdir -p "$work/curs"
for c in red:ff0000 green:00ff00 blue:0000ff; do
    convert -size 32x32 "xc:#${c#*:}" PNG32:"$work/${c%%:*}.png" &&
        icotool -c --cursor -X 4 -Y 6 -o "$work/curs/${c%%:*}.cur" "$work/${c%%:*}.png" || fail "no cursor ${c%%:*}"
done
printf '\0' >>"$work/curs/green.cur"
[ $(($(stat -c %s "$work/curs/green.cur") % 2)) = 1 ] || fail "the green cursor is not of odd size"
ani="$work/made.ani"
start_program "$work/curs"
open_icon "$work/quarters.ico"

editor_keys alt+a a
win=$(wait_window '^Assemble CUR Files Into ANI File') || fail "the assembler did not open"
wait_settled "$win" && focus_window "$win" || fail "the assembler does not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$win")"
# The file list (220, 10, 170 x 330) lists blue.cur, green.cur, red.cur; a click on the first row
# highlights it, and the highlight gives the rows' height.
click_at $((X + 220 + 60)) $((Y + 10 + 10))
_row_highlighted() {
    shoot || return 1
    read -r hw hh hx hy < <(convert "$work/shot.png" -crop 160x320+$((X + 224))+$((Y + 12)) +repage -fuzz 15% \
        -fill black +opaque '#308cc6' -fill white -opaque '#308cc6' -format '%@' info: |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    [ "${hh:-0}" -ge 10 ] && [ "${hh:-0}" -le 30 ]
}
wait_until _row_highlighted || fail "no highlighted row in the file list (${hh:-?} high)"
row_y() { echo $((Y + 12 + hy + hh * ($1 - 1) + hh / 2)); }
# Drags of rows 3, 2 and 1 into the entries list (470, 10, 280 x 330).
# Each drop adds a row to the entries list.
for r in 3 2 1; do
    note_area $((X + 472)) $((Y + 12)) 276 326
    drag $((X + 220 + 60)) "$(row_y "$r")" $((X + 470 + 140)) $((Y + 10 + 200))
    wait_area_changed || fail "the drop of row $r added nothing to the entries list"
done
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
# Create (396, 112) and the real save dialog.
click_at $((X + 396 + 34)) $((Y + 40 + 72 + 14))
save_and_answer "Save" "$ani" "the .ani" # "ANI successfully created."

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

# ---- Extract All of a sequenced cursor: the frames in step order ----
eval "$(xdotool getwindowgeometry --shell "$win")"
click_at $((X + 396 + 34)) $((Y + 40 + 3 * 36 + 14)) # Close
wait_window_gone "$win" || fail "Close left the assembler open"
seqani="$work/seq.ani"
python3 - "$seqani" "$work/made1.cur" "$work/made2.cur" "$work/made3.cur" <<'PY' || fail "no sequenced .ani"
import struct, sys
def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")
frames = [open(p, "rb").read() for p in sys.argv[2:]]
assert len(frames[1]) % 2 == 1, "the green frame is not of odd size"
anih = chunk(b"anih", struct.pack("<9I", 36, 3, 5, 32, 32, 0, 1, 8, 3))
seq = chunk(b"seq ", struct.pack("<5I", 2, 0, 1, 1, 0))
fram = chunk(b"LIST", b"fram" + b"".join(chunk(b"icon", f) for f in frames))
open(sys.argv[1], "wb").write(chunk(b"RIFF", b"ACON" + anih + seq + fram))
PY
editor_keys alt+x a
ex=$(wait_window '^Extract from ANI file$') || fail "the ANI extractor did not open"
wait_settled "$ex" && focus_window "$ex" || fail "the ANI extractor does not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$ex")"
click_at $((X + 460)) $((Y + 42)) # "..."
answer_file_dialog "Open" "$seqani"
# The film strip (440, 76) shows the first step, blue, in its first cell once the file is read.
wait_until colour_in 0000ff $((X + 440 + 2)) $((Y + 76 + 2)) 60 50 800 || fail "the film strip shows no blue first step"
click_at $((X + 150 + 60)) $((Y + 310 + 14)) # Extract All
dd=$(wait_window '^Directory dialog$') || fail "the folder chooser did not open"
wait_settled "$dd" && focus_window "$dd" || fail "the folder chooser does not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$dd")"
mark_windows
click_at $((X + 8 + 44)) $((Y + 276 + 12)) # OK: the folder it shows
# "Proceed to extract all frames to CUR files in the specified folder": Yes.
answer_question Return "on Extract All"
done_message=$(wait_question) || fail "no message after Extract All"
[ -n "$keep" ] && shoot && cp "$work/shot.png" "${keep%.png}.all.png"
mapfile -t written < <(find "$work" -name 'seq_*.cur' | sort)
[ "${#written[@]}" = 5 ] || fail "Extract All wrote ${#written[@]} cursor files, not 5: ${written[*]}"
xdotool key --clearmodifiers Return # "Completed. 5 cursor files saved."
wait_window_gone "$done_message" || fail "the message after Extract All stays open"
k=0
for want in 0000FFFF FF0000FF 00FF00FF 00FF00FF FF0000FF; do
    k=$((k + 1))
    f=$(dirname "${written[0]}")/seq_0$k.cur
    icotool -x -o "$work/step$k.png" "$f" || fail "icotool cannot extract step $k ($f)"
    got=$(convert "$work/step$k.png" -format '%[hex:p{10,10}]' info:)
    [ "$got" = "$want" ] || fail "step $k is $got, not $want"
done
echo "three dragged cursors assembled into $ani: red, green, blue; five steps extracted in order"
exit 0
