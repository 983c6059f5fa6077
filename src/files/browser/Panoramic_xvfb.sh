#!/usr/bin/env bash
# The panoramic navigator in the real program on a private X display, driven with real input. A
# photo of four quarters (white, green / blue, yellow; 2400 x 1800) at zoom 2 shows the white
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

# Zoom 2 in the magnification list of the toolbar (its second entry).
focus_window "$main" || fail "the main window does not take the keyboard"
click_at $((mx + 245)) $((my + 37))
wait_menu || fail "the magnification list did not open"
xdotool key Down Return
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
near "$(pixel "$vx" "$vy")" "255 255 255" 8 || fail "at zoom 2 the view left the white quarter"
# The rectangle at the navigator's top left: red where the photo is white.
red=$(convert "$work/shot.png" -crop 40x40+"$nx"+"$ny" +repage -fuzz 20% -fill black +opaque '#ff0000' \
    -fill white -opaque '#ff0000' -format '%@' info:)
case "$red" in
0x0* | 40x40*) fail "no red rectangle at the navigator's top left ($red)" ;;
esac

# The red rectangle seen in the navigator: its box in the navigator's client in $rect_x $rect_y
# $rect_w $rect_h (the frame is drawn on the rectangle's edges); false when none is seen.
nav_rect() {
    local box
    import -window "$nav" "$work/nav.png" 2>/dev/null || return 1
    box=$(convert "$work/nav.png" -fuzz 20% -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' \
        -format '%@' info: 2>/dev/null)
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    rect_w=${BASH_REMATCH[1]} rect_h=${BASH_REMATCH[2]} rect_x=${BASH_REMATCH[3]} rect_y=${BASH_REMATCH[4]}
    [ "$rect_w" -ge 6 ] && [ "$rect_w" -le 120 ] && [ "$rect_h" -ge 6 ] && [ "$rect_h" -le 90 ]
}
_rect_moved() { nav_rect && [ "$rect_x $rect_y" != "$1" ]; }
_step() { # REMAINING ROOM: the smaller, never below 0
    local n=$(($1 < $2 ? $1 : $2))
    echo $((n > 0 ? n : 0))
}
# Drags the rectangle, taken by its middle, until its top left comes to TX TY in the navigator. A
# move scrolls only while the pointer is inside the rectangle as last drawn, and moves the
# program has not taken yet reach it as one: each move stays inside the rectangle (less its far
# edge) and the next waits until the rectangle has followed.
drag_rect_to() {
    local tx=$1 ty=$2 px py dx dy was n=0
    nav_rect || fail "no red rectangle in the navigator"
    px=$((rect_x + rect_w / 2))
    py=$((rect_y + rect_h / 2))
    xdotool mousemove --sync $((nx + px)) $((ny + py)) mousedown 1
    while [ "$rect_x" -lt "$tx" ] || [ "$rect_y" -lt "$ty" ]; do
        dx=$(_step $((tx - rect_x)) $((rect_x + rect_w - 2 - px)))
        dy=$(_step $((ty - rect_y)) $((rect_y + rect_h - 2 - py)))
        n=$((n + 1))
        [ $((dx + dy)) -gt 0 ] && [ "$px" -ge "$rect_x" ] && [ "$py" -ge "$rect_y" ] && [ "$n" -le 100 ] ||
            fail "the pointer left the rectangle ($rect_w x $rect_h at $rect_x, $rect_y; pointer at $px, $py)"
        was="$rect_x $rect_y"
        px=$((px + dx))
        py=$((py + dy))
        xdotool mousemove --sync $((nx + px)) $((ny + py))
        wait_until _rect_moved "$was" ||
            fail "the rectangle did not follow the pointer to $px, $py (it stays at $rect_x, $rect_y)"
    done
    xdotool mouseup 1
}
drag_rect_to 166 127
wait_colour "$vx" "$vy" "255 255 0" 8 || fail "the document did not scroll into the yellow quarter ($seen)"
wait_screen_still || fail "the screen does not keep still after the drag"
[ -n "$keep_after" ] && cp "$work/shot.png" "$keep_after"
red=$(convert "$work/shot.png" -crop 251x189+"$nx"+"$ny" +repage -fuzz 20% -fill black +opaque '#ff0000' \
    -fill white -opaque '#ff0000' -format '%@' info:)
# The rectangle's top left where the drag brought it (166, 127).
read -r rx ry < <(echo "$red" | sed -n 's/^[0-9]*x[0-9]*+\([0-9]*\)+\([0-9]*\)$/\1 \2/p')
[ "${rx:-0}" -ge 160 ] && [ "${rx:-0}" -le 172 ] && [ "${ry:-0}" -ge 120 ] && [ "${ry:-0}" -le 133 ] ||
    fail "the rectangle did not follow the drag ($red)"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
