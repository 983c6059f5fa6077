#!/usr/bin/env bash
# The panoramic navigator in the real program on a private X display, driven with real input. A
# photo of four quarters (white, green / blue, yellow; 2400 x 1800) at zoom 4 shows the white
# quarter; the toolbar's panoramic button opens the navigator at the screen's bottom right with the
# whole photo fitted and the red rectangle of the visible part at its top left. The rectangle
# dragged towards the bottom right scrolls the document into the yellow quarter, and the
# rectangle follows.
# Usage: Panoramic_xvfb.sh PATH-TO-quillora [BEFORE.png [AFTER.png]]. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora [before.png [after.png]]}
keep_before=${2:-}
keep_after=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/viewers_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

photo="$work/quarters.png"
convert -size 1200x900 xc:white -size 1200x900 xc:'#00ff00' +append \
    \( -size 1200x900 xc:'#0000ff' -size 1200x900 xc:'#ffff00' +append \) -append "$photo" ||
    fail "could not make the photo"
"$program" "$photo" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X
my=$Y
# The document's view: its centre lies 150, 110 inside the document window at the area's top left.
vx=$((mx + 305))
vy=$((my + 187))
wait_pixel "$vx" "$vy" "255 255 255" 8 || fail "the photo's white quarter is not shown ($seen)"

# Zoom 4 in the magnification list of the toolbar (its fourth entry).
focus_window "$main" || fail "the main window does not take the keyboard"
click_at $((mx + 245)) $((my + 37))
wait_menu || fail "the magnification list did not open"
xdotool key Down Down Down Return
wait_menu_closed || fail "the magnification list did not close"
# The panoramic button, the last picture of the toolbar.
click_at $((mx + 948)) $((my + 36))
nav=$(wait_until app_window 251 189 1) || fail "the navigator did not open"
wait_settled "$nav" || fail "the navigator does not keep still"
eval "$(xdotool getwindowgeometry --shell "$nav")"
nx=$X
ny=$Y
[ "$((nx + 251))" -le 1280 ] && [ "$nx" -ge 1000 ] && [ "$ny" -ge 780 ] ||
    fail "the navigator is not at the bottom right ($nx, $ny)"
# The navigator has drawn the photo: its bottom right is yellow.
wait_colour $((nx + 240)) $((ny + 170)) "255 255 0" 8 || fail "the navigator does not show the photo ($seen)"
wait_screen_still || fail "the screen does not keep still"
[ -n "$keep_before" ] && cp "$work/shot.png" "$keep_before"
near "$(pixel "$vx" "$vy")" "255 255 255" 8 || fail "at zoom 4 the view left the white quarter"
# The rectangle at the navigator's top left: red where the photo is white.
red=$(convert "$work/shot.png" -crop 40x40+"$nx"+"$ny" +repage -fuzz 20% -fill black +opaque '#ff0000' \
    -fill white -opaque '#ff0000' -format '%@' info:)
case "$red" in
0x0* | 40x40*) fail "no red rectangle at the navigator's top left ($red)" ;;
esac

# Drag the rectangle from its middle towards the bottom right, slowly: the pointer must stay on
# the rectangle (7 x 5 pixels here) for each move to scroll.
drag_by_steps $((nx + 4)) $((ny + 3)) $((nx + 170)) $((ny + 130)) 1
wait_colour "$vx" "$vy" "255 255 0" 8 || fail "the document did not scroll into the yellow quarter ($seen)"
wait_screen_still || fail "the screen does not keep still after the drag"
[ -n "$keep_after" ] && cp "$work/shot.png" "$keep_after"
red=$(convert "$work/shot.png" -crop 251x189+"$nx"+"$ny" +repage -fuzz 20% -fill black +opaque '#ff0000' \
    -fill white -opaque '#ff0000' -format '%@' info:)
# The rectangle's top left follows the pointer (the drag's end, 170 x 130, less the grip 4 x 3).
read -r rx ry < <(echo "$red" | sed -n 's/^[0-9]*x[0-9]*+\([0-9]*\)+\([0-9]*\)$/\1 \2/p')
[ "${rx:-0}" -ge 160 ] && [ "${rx:-0}" -le 172 ] && [ "${ry:-0}" -ge 120 ] && [ "${ry:-0}" -le 133 ] ||
    fail "the rectangle did not follow the drag ($red)"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
