#!/usr/bin/env bash
# Starts the real program on a private X display and uses the icon editor's two other extractors as
# a user does. Extract > Extract Individual Icons In Any File: the pattern "*.*" lists the folder's
# fixture DLL, a click on it finds its icon images (the first shown full size at once), a click on
# the fourth thumbnail shows that one full size, and Save writes it through the real save dialog (icotool lists it, and its pixels are those
# of an image wrestool takes out of the DLL when it is installed). Extract > Extract Cursors From
# ANI: "..." opens an animated cursor of three frames (red, green, blue) through the real Open
# dialog, a click on the second film cell shows that frame, and Extract writes it through the real
# save dialog as a cursor that icotool lists with its hotspot and its green pixels.
# Usage: IconExtract_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick, icotool or python3. With the second argument the two windows' screens are kept there
# (SHOT.found.png and SHOT.ani.png).
set -u

program=$(readlink -f "${1:?usage: $0 path-to-quillora [shot.png]}")
keep=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/xvfb-session.sh"
. "$here/../../document/document_xvfb.sh"
. "$here/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool python3 compare
start_private_session
trap cleanup EXIT

make_quarters "$work/quarters.png" "$work/quarters.ico"
mkdir -p "$work/lib"
cp "$here/../../platform/sys/testdata/pe/icons64.dll" "$work/lib/" || fail "no fixture DLL"
found="$work/found.ico"
frame="$work/frame2.cur"
ani="$work/rgb.ani"
# Three 32 x 32 cursors with hotspot (4, 6), joined into an .ani by a few lines of Python.
for c in red:ff0000 green:00ff00 blue:0000ff; do
    convert -size 32x32 "xc:#${c#*:}" PNG32:"$work/${c%%:*}.png" &&
        icotool -c --cursor -X 4 -Y 6 -o "$work/${c%%:*}.cur" "$work/${c%%:*}.png" || fail "no cursor ${c%%:*}"
done
python3 - "$ani" "$work/red.cur" "$work/green.cur" "$work/blue.cur" <<'PY' || fail "no .ani"
import struct, sys
def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")
frames = [open(p, "rb").read() for p in sys.argv[2:]]
n = len(frames)
anih = chunk(b"anih", struct.pack("<9I", 36, n, n, 0, 0, 0, 0, 10, 1))
rate = chunk(b"rate", struct.pack(f"<{n}I", *([10] * n)))
fram = chunk(b"LIST", b"fram" + b"".join(chunk(b"icon", f) for f in frames))
body = b"ACON" + anih + rate + fram
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY

# The program runs in the folder of the DLL: the extractor's file list starts there.
start_program "$work/lib"
open_icon "$work/quarters.ico"

# ---- icons in any file ----
editor_keys alt+x x
win=$(wait_window '^Extract Individual Icons$') || fail "the individual extractor did not open"
wait_settled "$win" && focus_window "$win" || fail "the individual extractor does not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$win")"
# The pattern list (60, 750 twips): its last entry "*.*"; the file list (2760, 1140 twips) then
# lists the DLL.
note_area $((X + 184)) $((Y + 76)) 150 40
click_at $((X + 4 + 40)) $((Y + 50 + 10))
xdotool key --clearmodifiers End
xdotool key --clearmodifiers Return
wait_area_changed || fail "the pattern \"*.*\" does not list the DLL"
# Its first file, the DLL: the full-size view shows the first image found.
note_area $((X + 188)) $((Y + 364)) 150 140
click_at $((X + 184 + 40)) $((Y + 76 + 9))
wait_area_changed || fail "the DLL's first image is not shown full size"
before=$(convert "$work/shot.png" -crop 150x140+$((X + 188))+$((Y + 364)) +repage -format '%k' info:)
# The thumbnails (5190, 570 twips, then the panel's own 8, 16), five cells of about 75 x 66 a row:
# the first is shown at once; a click on the fourth (the 48 x 48 image at 4 bits) shows that one.
tx=$((X + 346 + 8 + 2)) ty=$((Y + 38 + 16 + 2))
note_area $((X + 188)) $((Y + 364)) 150 140
click_at $((tx + 38 + 3 * 75)) $((ty + 34))
wait_area_changed || fail "the full-size view did not change on the fourth thumbnail"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.found.png"
after=$(convert "$work/shot.png" -crop 150x140+$((X + 188))+$((Y + 364)) +repage -format '%k' info:)
[ "$after" -gt "$before" ] || fail "the full-size view did not change ($before colours, then $after)"
# Save (8, 362 in the panel) and the real save dialog.
click_at $((X + 346 + 8 + 50)) $((Y + 38 + 362 + 14))
save_and_answer "Save" "$found" "the found icon" # "File saved successfully"
fl=$(icotool -l "$found") || fail "icotool cannot read the found icon"
echo "$fl" | grep -q -- '--icon.*--width=48 --height=48 --bit-depth=4' || fail "not the 48 x 48 icon at 4 bits: $fl"
if command -v wrestool >/dev/null; then
    mkdir -p "$work/wres"
    wrestool -x -t 14 -o "$work/wres" "$work/lib/icons64.dll" 2>/dev/null
    icotool -x -o "$work/found.png" "$found"
    same=""
    for f in "$work"/wres/*; do
        rm -rf "$work/wx" && mkdir -p "$work/wx" && icotool -x -o "$work/wx" "$f" 2>/dev/null
        for p in "$work"/wx/*.png; do
            d=$(differing_pixels "$p" "$work/found.png")
            [ "$d" = 0 ] && same=$p
        done
    done
    [ -n "$same" ] || fail "the found icon is none of the DLL's images"
fi
click_at $((X + 6 + 31)) $((Y + 10 + 14)) # Close
wait_window_gone "$win" || fail "Close left the individual extractor open"

# ---- frames of an animated cursor ----
editor_keys alt+x a
win=$(wait_window '^Extract from ANI file$') || fail "the ANI extractor did not open"
wait_settled "$win" && focus_window "$win" || fail "the ANI extractor does not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$win")"
click_at $((X + 460)) $((Y + 42)) # "..."
answer_file_dialog "Open" "$ani"
# The film strip (440, 76): the second cell of 60 x 50, green once the file is read.
wait_until colour_in 00ff00 $((X + 440 + 2)) $((Y + 76 + 2 + 50)) 60 50 800 || fail "the film strip shows no green frame"
click_at $((X + 440 + 2 + 30)) $((Y + 76 + 2 + 50 + 25))
# The large view (10, 214 and 120 x 120) shows the green frame.
wait_until colour_in 00ff00 $((X + 20)) $((Y + 224)) 100 100 800 || fail "the large view does not show the green frame"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.ani.png"
click_at $((X + 150 + 60)) $((Y + 214 + 14)) # Extract
save_and_answer "Save" "$frame" "the frame"
cl=$(icotool -l "$frame") || fail "icotool cannot read the extracted frame"
echo "$cl" | grep -q -- '--cursor.*--width=32 --height=32.*--hotspot-x=4 --hotspot-y=6' ||
    fail "the frame is not the 32 x 32 cursor with hotspot (4, 6): $cl"
icotool -x -o "$work/frame2.png" "$frame" || fail "icotool cannot extract the frame"
[ "$(convert "$work/frame2.png" -format '%[hex:p{10,10}]' info:)" = 00FF00FF ] ||
    fail "the extracted frame is not green: $(convert "$work/frame2.png" -format '%[hex:p{10,10}]' info:)"
echo "found icon $(echo "$fl" | head -n1 | cut -d' ' -f2-3) saved; frame 2 of the .ani extracted"
exit 0
