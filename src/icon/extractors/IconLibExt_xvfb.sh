#!/usr/bin/env bash
# Starts the real program on a private X display and takes icons out of a library as a user does:
# Icon Editor > Open ICO/CUR (Ctrl+I) opens a 32 x 32 icon, Extract > Extract Group/Individual Icons
# From Resource File opens the library extractor, Open - Groups opens the fixture DLL through the
# real Open dialog, a click picks its second group, Save group writes it as one file through the real
# save dialog (icotool lists its entries, the same images wrestool takes out of the DLL when it is
# installed), Ref No. 2 and Select put the group's default 32 x 32 item into container 2, and after
# Close the editor's File > Save As (Ctrl+T) saves it: icotool reads the group file's 32 x 32 pixels there.
# Usage: IconLibExt_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or icotool. With the second argument the screen after Select is kept there.
set -u

program=$(readlink -f "${1:?usage: $0 path-to-quillora [shot.png]}")
keep=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../scripts/xvfb-session.sh"
. "$here/../../document/document_xvfb.sh"
. "$here/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool compare
start_private_session
trap cleanup EXIT

make_quarters "$work/quarters.png" "$work/quarters.ico"
dll="$work/icons64.dll"
cp "$here/../../platform/sys/testdata/pe/icons64.dll" "$dll" || fail "no fixture DLL"
group="$work/group.ico"
taken="$work/taken.ico"
start_program
open_icon "$work/quarters.ico"

editor_keys alt+x e
win=$(wait_window '^Library Icon Extractor$') || fail "the library extractor did not open"
wait_settled "$win" && focus_window "$win" || fail "the library extractor does not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$win")"
# Open - Groups and the real Open dialog: the group grid fills with the DLL's groups.
note_window_area "$win" 18 104 210 80
click_at $((X + 66)) $((Y + 19))
answer_file_dialog "Open" "$dll"
wait_area_changed || fail "the group grid shows no groups of the DLL"
# The group grid: three columns of 70 pixels, rows of 14; the second group, whose items the list
# beside it then shows.
note_window_area "$win" 319 86 270 60
click_at $((X + 8 + 8 + 2 + 105)) $((Y + 84 + 18 + 2 + 7))
wait_area_changed || fail "the list does not show the second group's items"
# Save group and the real save dialog.
click_at $((X + 592 + 88)) $((Y + 190 + 2 + 14))
answer_file_dialog "Save" "$group"
wait_file "$group" || fail "the group was not saved"
listing=$(icotool -l "$group") || fail "icotool cannot read the group file"
entries=$(echo "$listing" | grep -c -- '--icon')
[ "$entries" -ge 2 ] || fail "the group file holds $entries entries: $listing"
echo "$listing" | grep -q -- '--width=32 --height=32' || fail "the group has no 32 x 32 item: $listing"
if command -v wrestool >/dev/null; then
    # The second group in the extractor's order is one of the DLL's groups: its images are ours.
    mkdir -p "$work/wres"
    wrestool -x -t 14 -o "$work/wres" "$dll" 2>/dev/null
    match=""
    for f in "$work"/wres/*; do
        [ "$(icotool -l "$f" 2>/dev/null)" = "$(echo "$listing" | sed "s|$group|$f|")" ] && match=$f
    done
    [ -n "$match" ] || fail "no group wrestool takes out of the DLL lists as ours: $listing"
fi

# Ref No. 2, Select: the default 32 x 32 item goes to container 2.
click_at $((X + 592 + 64 + 30)) $((Y + 408 + 4 + 11))
wait_menu || fail "the Ref No. list did not open"
xdotool key --clearmodifiers 2
xdotool key --clearmodifiers Return
wait_menu_closed || fail "the Ref No. list stays open"
# Select: the editor's containers (left of the extractor) show the item in container 2.
note_area 0 0 $((X - 10)) 1024
click_at $((X + 592 + 88)) $((Y + 408 + 40 + 14))
wait_area_changed || fail "Select put nothing into the editor's containers"
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
click_at $((X + 690 + 40)) $((Y + 5 + 14)) # Close: the extractor is modal
wait_window_gone "$win" || fail "Close left the library extractor open"

# The editor saves what Select gave it; its pixels are those of one of the group's 32 x 32 items.
editor_keys ctrl+t
answer_file_dialog "Save" "$taken"
wait_file "$taken" || fail "the editor saved nothing"
tl=$(icotool -l "$taken")
echo "$tl" | grep -q -- '--width=32 --height=32' || fail "the editor's icon is not 32 x 32: $tl"
icotool -x -o "$work/taken.png" "$taken" || fail "icotool cannot extract the editor's icon"
mkdir -p "$work/items"
icotool -x -w 32 -o "$work/items" "$group" || fail "icotool cannot extract the group's items"
# Compared where the item's AND mask is opaque (alpha of half or more, as icotool made the mask):
# where it is transparent the editor's icon is transparent, its alpha there not kept.
cut() { convert "$1" -channel RGBA -fx "p.a<0.5 ? 0 : u" "$2"; }
cut "$work/taken.png" "$work/taken.cut.png"
same=""
for f in "$work"/items/*.png; do
    cut "$f" "$work/item.cut.png"
    d=$(differing_pixels "$work/item.cut.png" "$work/taken.cut.png" 2%)
    [ "$d" = 0 ] && same=$f
done
[ -n "$same" ] || fail "the icon in the editor is none of the group's 32 x 32 items"
echo "group of $entries items saved, its item $(basename "$same") selected into the editor"
exit 0
