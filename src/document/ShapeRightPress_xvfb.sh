#!/usr/bin/env bash
# A right press during a held shape drag takes the shape back, in the real program with real input on
# a private X display: the rectangle and the line, each dragged across the red block with the right
# button pressed and released while the left one is held, then the left released and the pointer
# moved with no button, leave the red block as it was, and File > Exit ends at once without asking
# (the picture never counted as changed).
# Usage: ShapeRightPress_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.png"

# The left button held from X1 Y1 to X2 Y2 (from the picture's corner), the right one pressed and
# released there, the left one dragged on and released, then a motion without a button back across.
drag_with_right_press() {
    local i
    xdotool mousemove --sync $((x0 + $1)) $((y0 + $2)) mousedown 1
    for i in $(seq 8); do
        xdotool mousemove --sync $((x0 + $1 + ($3 - $1) * i / 8)) $((y0 + $2 + ($4 - $2) * i / 8))
        sleep 0.02
    done
    xdotool mousedown 3
    sleep 0.05
    xdotool mouseup 3
    xdotool mousemove --sync $((x0 + $3 + 10)) $((y0 + $4 + 5))
    xdotool mouseup 1
    for i in $(seq 8); do
        xdotool mousemove --sync $((x0 + $3 - ($3 - $1) * i / 8)) $((y0 + $4 - ($4 - $2) * i / 8))
        sleep 0.02
    done
}

pick_tool 4 2 # the unfilled rectangle
drag_with_right_press 20 15 100 65
pick_tool 5 1 # the line
drag_with_right_press 15 40 105 40
xdotool mousemove --sync $((x0 + 300)) $((y0 + 200))
wait_screen_still || fail "the screen does not keep still"
shoot
# Every pixel of the red block (but its smoothed edge) is still red.
others=$(convert "$work/shot.png" -crop 112x72+$((x0 + 4))+$((y0 + 4)) +repage -fuzz 20% -fill black \
    -opaque "#ff0000" -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:)
[ "$others" = 0 ] || fail "$others pixels of the red block are no longer red after the shapes were taken back"
keep shape-right-press.png

exit_unchanged

echo "passed"
exit 0
