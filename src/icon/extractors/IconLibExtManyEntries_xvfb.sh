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
. "$here/libext_xvfb.sh"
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

open_library_extractor

# Open - Groups with the good library.
click_at $((X + 66)) $((Y + 19))
answer_file_dialog "Open" "$dll"
wait_until lines_are 2 || fail "the first group of the good library lists ${lines:-no} lines, not 2"
keep_shot

# Open - Groups with the library of 4096 entries: one message, and the good library stays.
click_at $((X + 66)) $((Y + 19))
answer_file_dialog "Open" "$many"
message_box "for the group of 4096 entries"
keep_shot
lines=$(list_lines)
[ "$lines" = 2 ] || fail "after the many-entry library the list holds $lines lines, not the good library's 2"
peak=$(peak_resident) || fail "the program's resident memory cannot be read"
echo "peak resident memory: $peak MB"
[ "$peak" -lt 250 ] || fail "the program held $peak MB at its peak"
echo "the group of 4096 entries was refused with one message; the good library stayed on show"
exit 0
