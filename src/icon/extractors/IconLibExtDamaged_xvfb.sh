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
# Rows of text in the item list (x 318..618, y 84..328 of the window, above its scroll bar): dark pixels counted across
# each screen row, runs of rows with ink counted as lines; the highlighted row counts as one.
list_lines() {
    convert "$work/shot.png" -crop 280x236+$((X + 320))+$((Y + 86)) +repage -colorspace gray \
        -threshold 60% -negate -scale '1x236!' -threshold 0 -depth 8 txt:- 2>/dev/null |
        awk 'NR > 1 { ink = ($0 ~ /white|FFFFFF|255,255,255/) } NR > 1 && ink && !was { n++ } NR > 1 { was = ink } END { print n + 0 }'
}
# True when the screen's item list shows N lines (for wait_until; the screen in $work/shot.png).
lines_are() { shoot && lines=$(list_lines) && [ "$lines" = "$1" ]; }
# The message boxes on show (titled as the program, as its main window is too).
messages() {
    xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null | grep -vx "$main"
}
# A message box: its window appears, is kept on a screen, and OK closes it; no second one follows
# (none is shown once the screen has stood still after it).
_message_shown() { messages | head -n1 | grep .; }
message_box() {
    local box
    box=$(wait_until _message_shown) || fail "no message $1"
    wait_settled "$box" && focus_window "$box" || fail "the message $1 does not take the keyboard"
    wait_screen_still || fail "the screen does not stand still with the message $1"
    keep_shot
    xdotool key --clearmodifiers Return
    wait_window_gone "$box" || fail "the message $1 stays open"
    wait_screen_still || fail "the screen does not stand still after the message $1"
    [ -z "$(messages)" ] || fail "a second message $1"
}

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
