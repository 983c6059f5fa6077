#!/usr/bin/env bash
# Starts the real program on a private X display and works the GIF editor's "Edit frame series"
# panel as a user does: Animated GIF > Open and the real file dialog open a six-frame fixture (red,
# lime, blue, yellow, magenta, cyan, delay 10 each); Edit frame series; "+ Dup After" copies frame 1
# after it; "Move to" 7 (the question answered Yes) moves the copy to the end; "Delete" removes
# frame 2 (lime); "Edit Setting" opens the settings dialog, which gives the new frame 2 the delay
# 55 (Proceed, Yes); Close; Save through the real dialog; Exit. gifsicle --info then lists six
# frames with the delays 0.10 0.55 0.10 0.10 0.10 0.10, and ImageMagick the colours red, blue,
# yellow, magenta, cyan, red.
# Usage: GIFEditSeries_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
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
saved="$work/anim6_series.gif"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# Animated GIF > Open: the real dialog, the fixture's path typed into it.
open_in_editor "$fixture"
editor_layout

wait_pixel "$disp_x" "$disp_y" "255 0 0" || fail "frame 1 (red) is not shown, saw $seen"
shot 1-opened

# Edit frame series: the panel's buttons in its inner picture (pixels from its top left corner).
read -r bx by < <(button 11)
click_at "$bx" "$by"
wait_screen_still
px=$((X + 219))
py=$((cy + 367 + 16 + 2))
series() { # series button N: its centre
    local n=$1 x y
    if [ "$n" -le 3 ]; then x=2 y=$((2 + 28 * n))
    elif [ "$n" -le 5 ]; then x=174 y=$((2 + 28 * (n - 4)))
    elif [ "$n" -le 9 ]; then x=88 y=$((2 + 28 * (n - 6)))
    elif [ "$n" -eq 13 ]; then x=470 y=86
    else x=470 y=$((2 + 28 * (n - 10))); fi
    echo $((px + x + 42)) $((py + y + 13))
}
shot 2-series-panel

# "+ Dup After": seven frames, the copy (red) selected as frame 2.
read -r bx by < <(series 3)
click_at "$bx" "$by"
wait_pixel "$disp_x" "$disp_y" "255 0 0" || fail "the duplicate is not shown, saw $seen"
shot 3-dup-after

# "Move to": the row's list set to its last entry, 7, then its button; Yes.
click_at $((px + 324 + 20)) $((py + 2 + 56 + 11))
wait_menu || fail "the list did not open"
xdotool key Escape
wait_menu_closed || fail "the list did not close"
xdotool key End
wait_screen_still
shot 4-move-to-7
mark_windows
click_at $((px + 380 + 15)) $((py + 2 + 56 + 12))
wait_question >/dev/null || fail "no question came"
shot 5-move-question
answer_question Return
# Frame 2 is now lime, the old frame 2.
wait_pixel "$disp_x" "$disp_y" "0 255 0" || fail "after the move frame 2 is not lime, saw $seen"

# "Delete": frame 2 (lime) goes, blue takes its place.
read -r bx by < <(series 8)
click_at "$bx" "$by"
wait_pixel "$disp_x" "$disp_y" "0 0 255" || fail "after Delete frame 2 is not blue, saw $seen"
shot 6-deleted

# "Edit Setting": the dialog, its delay list set to 55, Proceed, Yes.
read -r bx by < <(series 4)
click_at "$bx" "$by"
dlg=$(wait_dialog 'Edit settings of current frame')
[ -n "$dlg" ] || fail "the settings dialog did not open"
eval "$(xdotool getwindowgeometry --shell "$dlg" | sed 's/^/D/')"
click_at $((DX + 116 + 40)) $((DY + 34 + 11))
wait_menu || fail "the list did not open"
xdotool key Escape
wait_menu_closed || fail "the list did not close"
xdotool key Home
xdotool type --delay 120 55
wait_screen_still
shot 7-edit-setting
mark_windows
click_at $((DX + 12 + 46)) $((DY + 234 + 13))
wait_question >/dev/null || fail "no question came"
answer_question Return
wait_closed_window 'Edit settings of current frame'
xdotool search --onlyvisible --name '^Edit settings of current frame$' >/dev/null 2>&1 &&
    fail "the settings dialog is still open"
wait_screen_still
shot 8-after-setting

# Close the panel.
read -r bx by < <(series 13)
click_at "$bx" "$by"
wait_screen_still
shot 9-closed

# Save through the real dialog: the suggested name replaced by the full path.
save_as "$saved"
shot 10-saved

# Exit: "Exit the Animated GIF Main Screen?" answered Yes.
read -r bx by < <(button 19)
mark_windows
click_at "$bx" "$by"
wait_question >/dev/null || fail "no question came"
answer_question Return
wait_closed_window 'Animated GIF Main Screen'
xdotool search --onlyvisible --name '^Animated GIF Main Screen$' >/dev/null 2>&1 && fail "the editor is still open"

info=$(gifsicle --info "$saved") || fail "gifsicle cannot read the saved file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the saved file: $info"
echo "$info" | grep -q "6 images" || fail "the saved file does not hold six frames: $info"
delays=$(echo "$info" | sed -n 's/.*delay \([0-9.]*\)s.*/\1/p' | tr '\n' ' ')
[ "$delays" = "0.10 0.55 0.10 0.10 0.10 0.10 " ] || fail "the saved delays are $delays"
colours=""
for i in 0 1 2 3 4 5; do
    colours="$colours $(file_pixel "$saved[$i]" 10 10 -coalesce)"
done
[ "$colours" = " 255,0,0 0,0,255 255,255,0 255,0,255 0,255,255 255,0,0" ] || fail "the saved frames are$colours"
if command -v giftext >/dev/null; then giftext "$saved" >/dev/null || fail "giftext cannot read the saved file"; fi

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
