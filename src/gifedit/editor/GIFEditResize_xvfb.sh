#!/usr/bin/env bash
# Starts the real program on a private X display and works the GIF editor's Resize panel and Extract
# All as a user does: Animated GIF > Open and the real file dialog open a six-frame 64 x 48 fixture;
# Resize; the percentage list set to 60 by the keyboard; Proceed (Yes, then OK); Close; Save through
# the real dialog; Extract All ("Yes": as stored) into a folder chosen in the real folder dialog.
# gifsicle --info then lists six frames of 38 x 28 on a 38 x 28 screen with their delays, and the
# folder holds the numbered files _01 to _06, each one 38 x 28 frame that gifsicle reads.
# Usage: GIFEditResize_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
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
saved="$work/anim6_resized.gif"
frames="$work/frames"
mkdir -p "$frames"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# Animated GIF > Open: the real dialog, the fixture's path typed into it.
open_in_editor "$fixture"
eval "$(xdotool getwindowgeometry --shell "$editor")"
import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
divider=$(convert "$work/shot.png" -crop 1x160+$((X + 40))+$((Y + 100)) +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,\([0-9]*\): .*#000000.*/\1/p' | head -n1)
[ -n "$divider" ] || fail "the film strip's divider is not on the screen"
cy=$((Y + 100 + divider - 116 - 39))
disp_x=$((X + 214 + 285))
disp_y=$((cy + 68 + 134))
button() { # main command button N: its centre
    local s=$1
    [ "$s" -ge 17 ] && s=$((s - 1))
    echo $((X + 223 + 56 * (s % 10) + 27)) $((cy + 385 + 42 * (s / 10) + 20))
}
wait_pixel "$disp_x" "$disp_y" "255 0 0" || fail "frame 1 (red) is not shown, saw $seen"
shot 1-opened

# Resize: the panel's controls in its inner picture.
read -r bx by < <(button 6)
click_at "$bx" "$by"
wait_screen_still
px=$((X + 219))
py=$((cy + 367 + 16 + 2))
shot 2-resize-panel
# The percentage list: focused, its popup closed, "6" selects 60.
click_at $((px + 64 + 20)) $((py + 2 + 11))
wait_menu || fail "the list did not open"
xdotool key Escape
wait_menu_closed || fail "the list did not close"
xdotool type --delay 100 6
wait_screen_still
shot 3-sixty-percent
# Proceed, "Proceed to resize frame series?" Yes, "Resize operation completed." OK.
mark_windows
click_at $((px + 470 + 42)) $((py + 2 + 13))
wait_question >/dev/null || fail "no question came"
shot 4-question
answer_question Return "on Proceed"
wait_question >/dev/null || fail "no message after the resize"
shot 5-completed
answer_question Return "after the resize"
wait_screen_still
shot 6-resized
# Close the panel.
click_at $((px + 470 + 42)) $((py + 86 + 13))
wait_screen_still

# Save through the real dialog.
save_as "$saved"
shot 7-saved

# Extract All: Yes (as stored), the real folder dialog, then the closing message.
read -r bx by < <(button 2)
mark_windows
click_at "$bx" "$by"
wait_question >/dev/null || fail "no question came"
shot 8-extract-question
answer_question Return "on Extract All"
type_into_new_dialog "$frames"
wait_window_gone "$dialog" || fail "the folder dialog stays open"
wait_file "$frames/anim6_resized_06.gif" || fail "the frames were not extracted"
wait_question >/dev/null || fail "no message after Extract All"
shot 9-extracted
answer_question Return "after Extract All"

info=$(gifsicle --info "$saved") || fail "gifsicle cannot read the saved file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the saved file: $info"
echo "$info" | grep -q "6 images" || fail "the saved file does not hold six frames: $info"
echo "$info" | grep -q "logical screen 38x28" || fail "the saved screen is not 38 x 28: $info"
[ "$(echo "$info" | grep -c '+ image #[0-9]* 38x28')" = 6 ] || fail "the saved frames are not 38 x 28: $info"
delays=$(echo "$info" | sed -n 's/.*delay \([0-9.]*\)s.*/\1/p' | tr '\n' ' ')
[ "$delays" = "0.10 0.10 0.10 0.10 0.10 0.10 " ] || fail "the saved delays are $delays"
if command -v giftext >/dev/null; then giftext "$saved" >/dev/null || fail "giftext cannot read the saved file"; fi
for i in 01 02 03 04 05 06; do
    f="$frames/anim6_resized_$i.gif"
    [ -s "$f" ] || fail "Extract All did not write $f: $(ls "$frames")"
    fi=$(gifsicle --info "$f") || fail "gifsicle cannot read $f"
    echo "$fi" | grep -q "logical screen 38x28" || fail "$f is not 38 x 28: $fi"
done
[ "$(file_pixel "$frames/anim6_resized_03.gif" 10 10)" = "0,0,255" ] ||
    fail "the third extracted frame is not blue"

# Exit, the editor's change answered, then the program.
read -r bx by < <(button 19)
mark_windows
click_at "$bx" "$by"
wait_question >/dev/null || fail "no question came"
answer_question Return
wait_closed_window 'Animated GIF Main Screen'
xdotool search --onlyvisible --name '^Animated GIF Main Screen$' >/dev/null 2>&1 && fail "the editor is still open"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
