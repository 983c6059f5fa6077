#!/usr/bin/env bash
# Starts the real program on a private X display and works the palette window as a user does:
# Animated GIF > Open and the real file dialog open a six-frame fixture (red, lime, blue, yellow,
# magenta, cyan); "View / edit palette" opens "View / Edit Palette" on frame 1; a click on the red
# entry of the grid picks it, a right click opens the real colour dialog, in which the colour
# #0080FF is typed; the grid cell and the frame display show it; Close; the editor shows frame 1 in
# the new colour; Save through the real dialog; Exit. ImageMagick then finds the new colour in
# frame 1 of the saved file and the other frames unchanged; gifsicle reads it without complaint.
# Usage: GIFEditPalette_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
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
saved="$work/anim6_palette.gif"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
# Animated GIF > Open: the real dialog, the fixture's path typed into it.
open_in_editor "$fixture"
editor_layout

wait_pixel "$disp_x" "$disp_y" "255 0 0" || fail "frame 1 (red) is not shown, saw $seen"
shot 1-opened

# View / edit palette (main command button 10).
read -r bx by < <(button 10)
click_at "$bx" "$by"
pal=$(wait_dialog 'View / Edit Palette')
[ -n "$pal" ] || fail "the palette window did not open"
eval "$(xdotool getwindowgeometry --shell "$pal" | sed 's/^/P/')"
# The grid: picPalette at (4, 38) inside the palette view at (460, 40), whose border is 2 pixels.
gx=$((PX + 460 + 2 + 4))
gy=$((PY + 40 + 2 + 38))
shot 2-palette
# Entry i's centre (cells of 27 x 13 pixels, 8 to a row).
cell() { echo $((gx + ($1 % 8) * 27 + 13)) $((gy + ($1 / 8) * 13 + 6)); }
red=""
for i in 0 1 2 3; do
    read -r cx cyy < <(cell "$i")
    c=$(pixel "$cx" "$cyy")
    near "$c" "255 0 0" 10 && { red=$i; break; }
done
[ -n "$red" ] || fail "no red entry in the grid"
read -r cx cyy < <(cell "$red")
click_at "$cx" "$cyy"
wait_screen_still
xdotool mousemove --sync "$cx" "$cyy" click 3
dlg=$(wait_dialog 'Select Color')
[ -n "$dlg" ] || fail "the colour dialog did not open"
shot 3-colour-dialog
# The dialog's HTML field, reached by its access key as a user does.
xdotool key alt+h
xdotool key ctrl+a
xdotool type --delay 40 "#0080ff"
wait_screen_still
shot 4-colour-typed
xdotool key Return
wait_closed_window 'Select Color'
xdotool search --onlyvisible --name '^Select Color$' >/dev/null 2>&1 && fail "the colour dialog is still open"
wait_pixel "$cx" "$cyy" "0 128 255" || fail "the grid does not show the new colour, saw $seen"
# The frame display: the viewer centres the 64 x 48 frame in its 440 x 440 area at (8, 8).
wait_pixel $((PX + 8 + 220)) $((PY + 8 + 220)) "0 128 255" || fail "the frame does not show the new colour, saw $seen"
shot 5-new-colour

# Close: the editor reloads the handed-back animation.
click_at $((PX + 772 + 37)) $((PY + 560 + 14))
wait_closed_window 'View / Edit Palette'
xdotool search --onlyvisible --name '^View / Edit Palette$' >/dev/null 2>&1 && fail "the palette window is still open"
wait_pixel "$disp_x" "$disp_y" "0 128 255" || fail "the editor does not show the new colour, saw $seen"
shot 6-editor-after-close

save_as "$saved"
shot 7-saved

read -r bx by < <(button 19)
mark_windows
click_at "$bx" "$by"
wait_question >/dev/null || fail "no question came"
answer_question Return
wait_closed_window 'Animated GIF Main Screen'
xdotool search --onlyvisible --name '^Animated GIF Main Screen$' >/dev/null 2>&1 && fail "the editor is still open"

info=$(gifsicle --info --color-info "$saved") || fail "gifsicle cannot read the saved file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the saved file: $info"
echo "$info" | grep -q "6 images" || fail "the saved file does not hold six frames: $info"
colours=""
for i in 0 1 2 3 4 5; do
    colours="$colours $(file_pixel "$saved[$i]" 10 10 -coalesce)"
done
[ "$colours" = " 0,128,255 0,255,0 0,0,255 255,255,0 255,0,255 0,255,255" ] ||
    fail "the saved frames are$colours"
if command -v giftext >/dev/null; then giftext "$saved" >/dev/null || fail "giftext cannot read the saved file"; fi

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
