#!/usr/bin/env bash
# Starts the real program on a private X display and works the icon editor as a user does: Icon
# Editor > Open ICO/CUR (Ctrl+I), the real open dialog, a 32 x 32 icon made by icotool; the editor
# shows it magnified (the canvas's red quarter is 16 blocks of 12 pixels, with the green, blue and
# transparent quarters beside it and the light grid lines between the blocks); a click on the second
# container empties the canvas, a click on the first brings the icon back; a second start meanwhile
# shows a main window of its own; File > Exit closes the editor, and the main window's Icon Editor
# menu then lists the file: its first recent entry opens the icon again.
# Usage: IconEditor_xvfb.sh PATH-TO-quillora [EDITOR.png [MENU.png]]. Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick or icotool. With more arguments the screen with the magnified icon and
# the screen with the main window's Icon Editor menu open are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [editor.png [menu.png]]}
keep_editor=${2:-}
keep_menu=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
app_err="$work/app.err"
second_pid=""
trap 'second_gone; cleanup' EXIT
second_gone() { [ -n "$second_pid" ] && kill_own "$second_pid"; second_pid=""; }

# The fixture: red, green and blue quarters and a transparent one, as a 32 x 32 icon.
make_quarters "$work/quarters.png" "$work/quarters.ico"

"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# Icon Editor > Open ICO/CUR (Icon/Cursor) File .... by its shortcut; the real dialog takes the path.
open_icon "$work/quarters.ico"

# The canvas's red quarter: exactly 16 blocks of 12 pixels on each side (the grid lines inside it
# are grey).
wait_until canvas_red_192_square || fail "the canvas's red quarter is ${rw:-?} x ${rh:-?}, not 16 blocks of 12 pixels (192 x 192)"
[ -n "$keep_editor" ] && cp "$work/shot.png" "$keep_editor"
cx=$((rx + ex + 420))
cy=$((ry + ey))
near "$(pixel $((cx + 6)) $((cy + 6)))" "255 0 0" 10 || fail "the first block is not red"
near "$(pixel $((cx + 192 + 6)) $((cy + 6)))" "0 255 0" 10 || fail "the block right of the red quarter is not green"
near "$(pixel $((cx + 6)) $((cy + 192 + 6)))" "0 0 255" 10 || fail "the block below the red quarter is not blue"
near "$(pixel $((cx + 192 + 6)) $((cy + 192 + 6)))" "192 192 192" 10 ||
    fail "the transparent quarter does not show the grey"
near "$(pixel $((cx + 12)) $((cy + 5)))" "96 96 96" 10 || fail "no light grid line between the first blocks"
near "$(pixel $((cx + 11)) $((cy + 5)))" "255 0 0" 10 || fail "the first block is not 12 pixels wide"

# A second start while the editor is open runs as a program of its own.
"$program" >"$work/second.out" 2>"$work/second.err" &
second_pid=$!
second_main=""
_second_main_shown() {
    local w width
    for w in $(xdotool search --onlyvisible --pid "$second_pid" 2>/dev/null); do
        width=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
        [ "${width:-0}" -gt 600 ] && { second_main=$w; return 0; }
    done
    # A second start that has ended brings no window.
    kill -0 "$second_pid" 2>/dev/null || return 0
    return 1
}
wait_until _second_main_shown
[ -n "$second_main" ] || fail "the second start showed no main window of its own"
second_gone
wait_window_gone "$second_main" || fail "the second start's main window stays on the screen"

# The containers: the current one's frame has a blue border; the second lies 90 pixels below it.
frame=$(convert "$work/shot.png" -crop 100x700+"$ex"+"$ey" +repage -fill black +opaque '#0000ff' \
    -fill white -opaque '#0000ff' -format '%@' info:)
read -r fw fh fx fy < <(echo "$frame" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
[ "${fw:-0}" = 64 ] && [ "${fh:-0}" = 60 ] || fail "the first container's frame is ${fw:-?} x ${fh:-?}, not 64 x 60"
slot_x=$((ex + fx + 32))
slot0_y=$((ey + fy + 30))
xdotool windowfocus --sync "$editor" 2>/dev/null || xdotool windowfocus "$editor"
click_at "$slot_x" $((slot0_y + 90))
_canvas_empty() { read -r rw rh rx ry < <(canvas_red) && { [ "${rw:-0}" -lt 20 ] || [ "${rw:-0}" -gt 900 ]; }; }
wait_until _canvas_empty || fail "the empty second container still shows the icon on the canvas"
click_at "$slot_x" "$slot0_y"
_icon_back() { _canvas_red_192 && [ "$((rx + ex + 420))" = "$cx" ]; }
wait_until _icon_back || fail "back on the first container the canvas does not show the icon as before"

# File > Exit closes the editor (nothing unsaved, no question).
file_exit "$editor"
wait_window_gone "$editor" || fail "the editor is still open"
ini="$HOME/.local/share/Brackwell/Quillora.ini"
_listed() { grep -qF "1.=$work/quarters.ico" "$ini" 2>/dev/null; }
wait_until _listed || fail "the icon editor's recent list does not hold the file"

# The main window's Icon Editor menu lists the file; its first recent entry opens it again.
open_menu "$main" i || fail "the Icon Editor menu did not open"
wait_screen_still || fail "the screen does not stand still with the menu open"
cp "$work/shot.png" "$work/menu.png"
[ -n "$keep_menu" ] && cp "$work/menu.png" "$keep_menu"
xdotool key 1
wait_until _canvas_red_192 || fail "the main window's first recent icon entry did not open the icon in the editor"
editor=$(wait_window '^Icon Editor of Quillora$') || fail "no icon editor"
file_exit "$editor"
wait_window_gone "$editor" || fail "the editor is still open after its File > Exit"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
