#!/usr/bin/env bash
# Starts the real program on a private X display and works the multi-item window as a user does:
# Icon Editor > Open ICO/CUR (Ctrl+I) with the real dialog on a three-image icon made by icotool
# shows the multi-item window with its 32 x 32 row chosen; "Load && Exit" fills the container, and the
# editor shows that image magnified (its red quarter is 16 blocks of 12 pixels). The editor's File >
# Open (Ctrl+O) of the same file shows the window again; Full List, the removal of the selected item
# (Yes to the question), Return and Exit leave a file that icotool lists one entry shorter.
# Usage: IconMulti_xvfb.sh PATH-TO-quillora [WINDOW.png [LISTING.png]]. Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick or icotool. With more arguments the screens with the multi-item window
# and with its full listing are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [window.png [listing.png]]}
keep_window=${2:-}
keep_listing=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
app_err="$work/app.err"
trap cleanup EXIT

# The fixture: 16 x 16 green, 32 x 32 of red, green, blue and transparent quarters, 48 x 48 blue.
convert -size 16x16 xc:'#00ff00' PNG32:"$work/g16.png" || fail "could not make the pictures"
convert -size 32x32 xc:none -fill '#ff0000' -draw 'rectangle 0,0 15,15' -fill '#00ff00' \
    -draw 'rectangle 16,0 31,15' -fill '#0000ff' -draw 'rectangle 0,16 15,31' PNG32:"$work/q32.png"
convert -size 48x48 xc:'#0000ff' PNG32:"$work/b48.png"
icotool -c -o "$work/multi3.ico" "$work/g16.png" "$work/q32.png" "$work/b48.png" ||
    fail "icotool could not make the icon"
[ "$(icotool -l "$work/multi3.ico" | wc -l)" = 3 ] || fail "the fixture does not hold three images"

"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# The multi-item window is captioned with the file's path.
# It is waited for until it keeps its place with the keyboard, and drawn.
multi_window() {
    local w
    w=$(wait_until _window_matching 'multi3\.ico') || return 1
    wait_settled "$w" && focus_window "$w" && wait_screen_still || return 1
    echo "$w"
}
# A click at a place of the window's client area (pixels from its top left corner).
click_in() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    click_at $((X + $2)) $((Y + $3))
}
# A click on the window WIN that changes what it shows: waits for the change.
click_changing() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    note_window_area "$1" 0 0 "$WIDTH" "$HEIGHT"
    click_in "$1" "$2" "$3"
    wait_area_changed || fail "the multi-item window does not change on $4"
}
entries_are() { [ "$(icotool -l "$work/multi3.ico" | wc -l)" = "$1" ]; }

focus_window "$main" || fail "the window $main does not take the keyboard"
mark_windows
xdotool key --clearmodifiers ctrl+i
type_into_new_dialog "$work/multi3.ico"

multi=$(multi_window) || fail "the multi-item window did not open"
[ -n "$keep_window" ] && cp "$work/shot.png" "$keep_window"
# "Load && Exit" (510, 256, 110 x 28 in the load panel).
click_in "$multi" 565 270
wait_window_gone "$multi" || fail "Load && Exit left the window open"
editor=$(wait_window '^Icon Editor of Quillora$') || fail "no icon editor"
editor_placed || fail "the icon editor does not stand inside the main window's work area (screen: $work/placement.png)"

wait_until canvas_red_192_square || fail "the container does not show the 32 x 32 item (red quarter ${rw:-?} x ${rh:-?})"

# File > Open of the same file: the window again, then its full listing.
focus_window "$editor" || fail "the window $editor does not take the keyboard"
mark_windows
xdotool key --clearmodifiers ctrl+o
type_into_new_dialog "$work/multi3.ico"
multi=$(multi_window) || fail "the editor's File > Open did not show the multi-item window"
click_changing "$multi" 129 306 "Full List"
[ -n "$keep_listing" ] && cp "$work/shot.png" "$keep_listing"
mark_windows
click_in "$multi" 292 306 # the removal of the selected item
answer_question Return "on the removal" # Yes, the question's default
wait_until entries_are 2 || fail "after the removal icotool lists $(icotool -l "$work/multi3.ico" | wc -l) entries, not 2"
icotool -l "$work/multi3.ico" | grep -q -- '--width=32' && fail "the 32 x 32 item is still in the file"
click_changing "$multi" 565 306 "Return"
click_in "$multi" 565 306 # Exit
wait_window_gone "$multi" || fail "Exit left the window open"

file_exit "$editor"
# The editor may ask about the container's icon: it is left unsaved.
_editor_gone_or_asks() { ! window_geometry "$editor" >/dev/null || _question_shown >/dev/null; }
wait_until _editor_gone_or_asks || fail "the icon editor neither closes nor asks"
if window_geometry "$editor" >/dev/null; then
    xdotool key n
    wait_window_gone "$editor" || fail "the icon editor stays open after No"
fi
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
