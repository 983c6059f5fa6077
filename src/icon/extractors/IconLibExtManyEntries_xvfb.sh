#!/usr/bin/env bash
# Starts the real program on a private X display and opens, in the library extractor, a library of
# some 60 KB whose one icon group names one legal 256 x 256 PNG of one colour 4096 times (made here
# by windres and ld): Open - Groups first takes the good fixture DLL through the real Open dialog,
# then the many-entry library: one message says that its group could not be read, and after OK the
# good library's first group is still on show. The program's resident memory stays under 250 MB at
# its peak (kept picture by picture, the 4096 items took a gigabyte).
# Usage: IconLibExtManyEntries_xvfb.sh PATH-TO-quillora [SHOT-PREFIX]. Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick, icotool, python3 or the MinGW windres and ld. With the second argument
# the screens are kept as PREFIX-1.png and so on.
set -u

program=$(readlink -f "${1:?usage: $0 path-to-quillora [shot-prefix]}")
keep=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/xvfb-session.sh"
. "$here/../../document/document_xvfb.sh"
. "$here/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool python3 x86_64-w64-mingw32-windres x86_64-w64-mingw32-ld
start_private_session
trap cleanup EXIT

make_quarters "$work/quarters.png" "$work/quarters.ico"
dll="$work/icons64.dll"
cp "$here/../../platform/sys/testdata/pe/icons64.dll" "$dll" || fail "no fixture DLL"
# The library: icon 1 the PNG, group 1 a directory of 4096 entries that all name icon 1.
mkdir -p "$work/many"
convert -size 256x256 'xc:#c81e28' PNG32:"$work/many/item.png" || fail "no PNG item"
python3 - "$work/many/item.png" "$work/many/group.bin" <<'PY' || fail "no group directory"
import struct, sys
size = len(open(sys.argv[1], "rb").read())
entry = struct.pack("<BBBBHHIH", 0, 0, 0, 0, 1, 32, size, 1)
open(sys.argv[2], "wb").write(struct.pack("<HHH", 0, 1, 4096) + entry * 4096)
PY
printf 'LANGUAGE 9, 1\n1 3 "item.png"\n1 14 "group.bin"\n' >"$work/many/lib.rc"
(cd "$work/many" && x86_64-w64-mingw32-windres --preprocessor=cat lib.rc -O coff -o lib.o &&
    x86_64-w64-mingw32-ld --dll -e 0 -o many.dll lib.o) || fail "windres and ld made no library"
many="$work/many/many.dll"
start_program
open_icon "$work/quarters.ico"

editor_keys alt+x e
win=$(wait_window '^Library Icon Extractor$') || fail "the library extractor did not open"
wait_settled "$win" && focus_window "$win" || fail "the library extractor does not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$win")"
shot_no=0
keep_shot() {
    shoot
    shot_no=$((shot_no + 1))
    [ -n "$keep" ] && cp "$work/shot.png" "$keep-$shot_no.png"
}
# Rows of text in the item list (x 318..618, y 84..328 of the window): dark pixels counted across
# each screen row, runs of rows with ink counted as lines; the highlighted row counts as one.
list_lines() {
    convert "$work/shot.png" -crop 280x236+$((X + 320))+$((Y + 86)) +repage -colorspace gray \
        -threshold 60% -negate -scale '1x236!' -threshold 0 -depth 8 txt:- 2>/dev/null |
        awk 'NR > 1 { ink = ($0 ~ /white|FFFFFF|255,255,255/) } NR > 1 && ink && !was { n++ } NR > 1 { was = ink } END { print n + 0 }'
}
lines_are() { shoot && lines=$(list_lines) && [ "$lines" = "$1" ]; }
# The message boxes on show (titled as the program, as its main window is too).
messages() {
    xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null | grep -vx "$main"
}
_message_shown() { messages | head -n1 | grep .; }

# Open - Groups with the good library.
click_at $((X + 66)) $((Y + 19))
answer_file_dialog "Open" "$dll"
wait_until lines_are 2 || fail "the first group of the good library lists ${lines:-no} lines, not 2"
keep_shot

# Open - Groups with the library of 4096 entries: one message, and the good library stays.
click_at $((X + 66)) $((Y + 19))
answer_file_dialog "Open" "$many"
box=$(wait_until _message_shown) || fail "no message for the group of 4096 entries"
wait_settled "$box" && focus_window "$box" || fail "the message does not take the keyboard"
wait_screen_still || fail "the screen does not stand still with the message"
keep_shot
xdotool key --clearmodifiers Return
wait_window_gone "$box" || fail "the message stays open"
wait_screen_still || fail "the screen does not stand still after the message"
[ -z "$(messages)" ] || fail "a second message"
keep_shot
lines=$(list_lines)
[ "$lines" = 2 ] || fail "after the many-entry library the list holds $lines lines, not the good library's 2"
peak=$(peak_resident) || fail "the program's resident memory cannot be read"
echo "peak resident memory: $peak MB"
[ "$peak" -lt 250 ] || fail "the program held $peak MB at its peak"
echo "the group of 4096 entries was refused with one message; the good library stayed on show"
exit 0
