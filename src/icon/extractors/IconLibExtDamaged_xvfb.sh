#!/usr/bin/env bash
# Starts the real program on a private X display and opens a damaged library in the library
# extractor as a user does: Open - Groups takes the good fixture DLL through the real Open dialog,
# then a copy of it cut in half, whose group directories are gone: one message says that no group
# could be read, and after OK the good library's groups and items are still on show. Open -
# Individuals then takes the half: one message says how many single images could not be read, and
# the list holds the nine that can, each with its size (no row of 000 x 000).
# Usage: IconLibExtDamaged_xvfb.sh PATH-TO-quillora [SHOT-PREFIX]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With the second argument the screens are kept as PREFIX-1.png and so on.
set -u

program=$(readlink -f "${1:?usage: $0 path-to-quillora [shot-prefix]}")
keep=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/xvfb-session.sh"
. "$here/../../document/document_xvfb.sh"
. "$here/../icon_xvfb.sh"
. "$here/libext_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
trap cleanup EXIT

make_quarters "$work/quarters.png" "$work/quarters.ico"
dll="$work/icons64.dll"
half="$work/half.dll"
cp "$here/../../platform/sys/testdata/pe/icons64.dll" "$dll" || fail "no fixture DLL"
size=$(stat -c %s "$dll")
head -c $((size / 2)) "$dll" >"$half"
start_program
open_icon "$work/quarters.ico"

open_library_extractor

# Open - Groups with the good library.
click_at $((X + 66)) $((Y + 19))
answer_file_dialog "Open" "$dll"
wait_until lines_are 2 || fail "the first group of the good library lists ${lines:-no} lines, not 2"
keep_shot

# Open - Groups with the half: one message, and the good library stays.
click_at $((X + 66)) $((Y + 19))
answer_file_dialog "Open" "$half"
message_box "for the groups of the half"
keep_shot
lines=$(list_lines)
[ "$lines" = 2 ] || fail "after the failed open the list holds $lines lines, not the good library's 2"

# Open - Individuals with the half: one message, and nine rows.
click_at $((X + 130 + 65)) $((Y + 19))
answer_file_dialog "Open" "$half"
message_box "for the single images of the half"
wait_until lines_are 9 || fail "the half lists ${lines:-no} single images, not 9"
keep_shot
echo "the half kept the good library's groups on show and listed its 9 readable single images"
exit 0
