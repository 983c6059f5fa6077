#!/usr/bin/env bash
# Starts the real program on a private X display and works the superimpose window as a user does:
# Animated GIF > Open and the real file dialog open three frames of 64 x 48 (red, lime, blue);
# "Superimp" opens "Superimpose image on frames"; its Open and the real file dialog bring in a
# magenta image of 12 x 10, which floats at the canvas origin; the mouse drags it by (20, 12); the
# small button next to Open fixes it; Close; the editor's Save through the real dialog. ImageMagick
# then finds the magenta image where it was dropped in every coalesced frame and each frame's own
# colour around it; gifsicle reads the file without complaint.
# Usage: GIFEditSuperimpose_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without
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

fixture="$work/rgb3.gif"
convert -delay 10 -loop 0 -size 64x48 xc:red -size 64x48 xc:lime -size 64x48 xc:blue "$fixture" ||
    fail "could not make the fixture"
overlay="$work/magenta.gif"
convert -size 12x10 xc:magenta "$overlay" || fail "could not make the image"
saved="$work/rgb3_superimposed.gif"

# The magenta area of the screen as "W H X Y" (nothing: a 0-wide box).
magenta_box() {
    convert "$work/shot.png" -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' -format '%@' info: 2>/dev/null |
        sed 's/[x+]/ /g'
}

start_editor_on "$fixture"
wait_pixel "$disp_x" "$disp_y" "255 0 0" || fail "frame 1 (red) is not shown, saw $seen"
shot 1-opened

# Superimp (main command button 3).
read -r bx by < <(button 3)
click_at "$bx" "$by"
wait_window 'Superimpose image on frames' S
shot 2-superimpose-window
# Below the canvas: the frame at (312, 340) of the client area holds the buttons' panel at (4, 6),
# in it the get-image frame at (4, 48) with Open at (110, 48) and the fix button at (209, 48), each
# 31 high; Close at (356, 80) of the panel.
gx=$((SX + 312 + 4 + 4 + 2))
gy=$((SY + 340 + 6 + 48 + 2))
mark_windows
click_at $((gx + 110 + 48)) $((gy + 48 + 15))
type_into_new_dialog "$overlay"
wait_window_gone "$dialog" || fail "the open dialog stays open"
box=""
_floating() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    read -r w h x y < <(magenta_box)
    [ "${w:-0}" -ge 10 ] && [ "${w:-0}" -le 14 ] && box="$w $h $x $y"
}
wait_until _floating
wait_screen_still
shot 3-floating
[ -n "$box" ] || fail "the incoming image does not float on the canvas"
read -r w h x y <<<"$box"
drag $((x + 5)) $((y + 4)) $((x + 25)) $((y + 16))
wait_screen_still
shot 4-dragged
read -r w2 h2 x2 y2 < <(magenta_box)
[ "$x2" = $((x + 20)) ] && [ "$y2" = $((y + 12)) ] || fail "the image went to $x2,$y2 from $x,$y"
click_at $((gx + 209 + 10)) $((gy + 48 + 15))
wait_screen_still
shot 5-fixed
# Frame 1 on the canvas now holds the image at the place it was dropped.
wait_pixel $((x2 + 5)) $((y2 + 4)) "255 0 255" 10 || fail "the fixed image is not on the canvas, saw $seen"
wait_pixel $((x2 - 3)) $((y2 + 4)) "255 0 0" 10 || fail "frame 1 is not around the image, saw $seen"
click_at $((gx - 4 + 356 + 47)) $((gy - 48 + 80 + 15))
wait_closed 'Superimpose image on frames'
wait_screen_still
shot 6-editor-after-close

save_as "$saved"
shot 7-saved
exit_editor

info=$(gifsicle --info "$saved") || fail "gifsicle cannot read the saved file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the saved file: $info"
echo "$info" | grep -q "3 images" || fail "the saved file does not hold three frames: $info"
for i in 0 1 2; do
    inside="$(file_pixel "$saved[$i]" 25 16 -coalesce) $(file_pixel "$saved[$i]" 20 12 -coalesce) $(file_pixel "$saved[$i]" 31 21 -coalesce)"
    around="$(file_pixel "$saved[$i]" 19 12 -coalesce) $(file_pixel "$saved[$i]" 32 22 -coalesce) $(file_pixel "$saved[$i]" 5 5 -coalesce)"
    [ "$inside" = "255,0,255 255,0,255 255,0,255" ] || fail "frame $((i + 1)) shows '$inside' where the image was dropped"
    for c in $around; do
        case "$c" in "255,0,255") fail "frame $((i + 1)) shows the image outside its place: $around" ;; esac
    done
done
if command -v giftext >/dev/null; then giftext "$saved" >/dev/null || fail "giftext cannot read the saved file"; fi
echo "passed"
exit 0
