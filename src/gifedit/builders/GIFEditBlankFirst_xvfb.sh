#!/usr/bin/env bash
# Starts the real program on a private X display: the main window's Animated GIF > New Animated GIF
# File > Create Blank First Frame (keyboard), the window's Create (the question answered Yes), the
# real Save dialog with a new path; the editor then opens the new file (its display white), Exit.
# gifsicle --info and giftext read the file: one 120 x 120 frame, delay 0.10s, a local colour table.
# Usage: GIFEditBlankFirst_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick or gifsicle. With a folder the screenshots of each step are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../gifedit_xvfb.sh"
require_tools Xvfb xdotool convert import gifsicle
start_private_session
app_err="$work/app.err"

saved="$work/blank_first.gif"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+a
wait_menu || fail "the menu of alt+a did not open"
xdotool key a
xdotool key c
win=$(wait_dialog 'Create Blank First Frame')
[ -n "$win" ] || fail "the Create Blank First Frame window did not open"
shot 1-blank-first
eval "$(xdotool getwindowgeometry --shell "$win" | sed 's/^/W/')"
mark_windows
click_at $((WX + 280 + 42)) $((WY + 288 + 14))
wait_question >/dev/null || fail "no question came"
shot 2-question
answer_question Return
type_into_new_dialog "$saved"
wait_editor || fail "the editor did not open the new file"
[ -s "$saved" ] || fail "nothing was written"
editor_layout

wait_pixel "$disp_x" "$disp_y" "255 255 255" || fail "the blank frame (white) is not shown, saw $seen"
shot 3-editor

# Exit: "Exit the Animated GIF Main Screen?" answered Yes.
read -r bx by < <(button 19)
mark_windows
click_at "$bx" "$by"
wait_question >/dev/null || fail "no question came"
answer_question Return
wait_closed_window 'Animated GIF Main Screen'
xdotool search --onlyvisible --name '^Animated GIF Main Screen$' >/dev/null 2>&1 && fail "the editor is still open"

info=$(gifsicle --info "$saved") || fail "gifsicle cannot read the new file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the new file: $info"
echo "$info" | grep -q "1 image" || fail "the new file does not hold one frame: $info"
echo "$info" | grep -q "logical screen 120x120" || fail "the new file's screen is not 120 x 120: $info"
echo "$info" | grep -q "delay 0.10s" || fail "the new frame's delay is not 0.10s: $info"
echo "$info" | grep -q "local color table" || fail "the new frame has no palette of its own: $info"
if command -v giftext >/dev/null; then giftext "$saved" >/dev/null || fail "giftext cannot read the new file"; fi

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
