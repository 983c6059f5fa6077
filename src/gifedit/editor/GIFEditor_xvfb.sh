#!/usr/bin/env bash
# Starts the real program on a private X display and works the animated GIF editor as a user does:
# Animated GIF > Open (Ctrl+G) and the real file dialog open a six-frame fixture (red, lime, blue,
# yellow, magenta, cyan); the down-arrow button selects frame 2 and a click on the film strip's third
# cell frame 3 (the display shows that frame, its cell the blue box); Animate plays (the display
# changes colour), Stop shows frame 3 again; Modify settings gives frame 3 the delay 55, Set (the
# question answered Yes), Close; Save through the real dialog; Exit. gifsicle --info then shows
# delay 0.55s for frame 3 and 0.10s for the others, and the recent GIF list names the saved file.
# Usage: GIFEditor_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or gifsicle. With a folder the screenshots of each step are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../gifedit_xvfb.sh"
require_tools Xvfb xdotool convert import gifsicle
start_private_session
app_err="$work/app.err"

fixture="$work/anim6.gif"
make_anim6 "$fixture"
saved="$work/anim6_saved.gif"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# Animated GIF > Open: the real dialog, the fixture's path typed into it.
open_in_editor "$fixture"
editor_layout

wait_pixel "$disp_x" "$disp_y" "255 0 0" || fail "frame 1 (red) is not shown, saw $seen"
shot 1-opened

# The down arrow: frame 2, lime, its cell boxed in blue.
click_at $((X + 758 + 13)) $((cy + 40 + 11))
wait_pixel "$disp_x" "$disp_y" "0 255 0" || fail "the down arrow did not show frame 2, saw $seen"
near "$(pixel "$box_x" "$(box_y 2)")" "0 0 255" 60 || fail "cell 2 has no blue box"
near "$(pixel "$box_x" "$(box_y 1)")" "0 0 255" 60 && fail "cell 1 is still boxed"
shot 2-arrow

# A click on the third cell: frame 3, blue.
click_at $((X + 4 + 100)) "$(cell_y 3)"
wait_pixel "$disp_x" "$disp_y" "0 0 255" || fail "the film-strip click did not show frame 3, saw $seen"
near "$(pixel "$box_x" "$(box_y 3)")" "0 0 255" 60 || fail "cell 3 has no blue box"
near "$(pixel "$box_x" "$(box_y 2)")" "0 0 255" 60 && fail "cell 2 is still boxed"
shot 3-film-click

# Animate: the display runs through the colours; Stop brings frame 3 back.
read -r bx by < <(button 16)
click_at "$bx" "$by"
wait_colours "$disp_x" "$disp_y" 3 || fail "Animate did not play:$colours"
shot 4-playing
read -r bx by < <(button 17)
click_at "$bx" "$by"
wait_pixel "$disp_x" "$disp_y" "0 0 255" || fail "Stop did not show frame 3 again, saw $seen"

# Modify settings: delay 55 for the current frame, Set (Yes), Close.
read -r bx by < <(button 9)
click_at "$bx" "$by"
wait_screen_still
px=$((X + 219))
py=$((cy + 367 + 16 + 2))
click_at $((px + 38 + 28)) $((py + 28 + 11))
wait_menu || fail "the list did not open"
xdotool key Escape
wait_menu_closed || fail "the list did not close"
xdotool key Home
xdotool type --delay 120 55
wait_screen_still
shot 5-settings
mark_windows
click_at $((px + 488 + 34)) $((py + 2 + 11))
answer_question Return "on Set"
click_at $((px + 488 + 34)) $((py + 2 + 23 * 4 + 11))
wait_screen_still

# Save through the real dialog: the suggested name replaced by the full path.
save_as "$saved"
shot 6-saved

# Exit: "Exit the Animated GIF Main Screen?" answered Yes.
read -r bx by < <(button 19)
mark_windows
click_at "$bx" "$by"
answer_question Return "on the editor's Exit"
wait_window_gone "$editor"
xdotool search --onlyvisible --name '^Animated GIF Main Screen$' >/dev/null 2>&1 && fail "the editor is still open"

info=$(gifsicle --info "$saved") || fail "gifsicle cannot read the saved file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the saved file: $info"
delays=$(echo "$info" | sed -n 's/.*delay \([0-9.]*\)s.*/\1/p' | tr '\n' ' ')
[ "$delays" = "0.10 0.10 0.55 0.10 0.10 0.10 " ] || fail "the saved delays are $delays"

# The main window's Animated GIF menu lists the saved file first.
ini="$HOME/.local/share/Brackwell/Quillora.ini"
_recent_gif() { grep -A1 -F '[File History GIFani]' "$ini" 2>/dev/null | grep -q -F "1.=$saved"; }
wait_until _recent_gif || fail "the recent GIF list does not name $saved"
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+a
wait_menu || fail "the menu of alt+a did not open"
shot 7-recent-menu
xdotool key Escape
wait_menu_closed || fail "the Animated GIF menu did not close"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
