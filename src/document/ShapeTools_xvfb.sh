#!/usr/bin/env bash
# The palette's shape tools drawing with their settings in the real program, with real input on a
# private X display: the unfilled rectangle picked on the main window's palette and dragged across
# the green and yellow blocks leaves an outline 3 pixels wide (the brush size) in the first colour
# with the blocks untouched inside and outside it; the brush size raised to 5 with its "+" button,
# the line tool dragged along the blue block draws a line 5 pixels thick in the first colour.
# Usage: ShapeTools_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.png"
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X
my=$Y
first="255 128 128"

# Each probe is "DX DY R G B WHAT", DX DY from the picture's corner. The screen just taken is looked
# at first; while a probe differs (a repaint still on its way on a busy machine) the screen is taken
# again, for up to 3 s, before the first probe that differs fails the test.
probes() {
    local probe dx dy r g b what got bad
    for _ in $(seq 10); do
        bad=""
        for probe in "$@"; do
            read -r dx dy r g b what <<<"$probe"
            got=$(pixel $((x0 + dx)) $((y0 + dy)))
            near "$got" "$r $g $b" 40 || { bad="$what at $dx,$dy is $got"; break; }
        done
        [ -z "$bad" ] && return 0
        wait_screen_still || fail "the screen does not keep still"
    done
    fail "$bad"
}

# The unfilled rectangle (fourth picture of the palette's second row) from 140,20 to 220,140.
pick_tool 4 2
drag $((x0 + 140)) $((y0 + 20)) $((x0 + 220)) $((y0 + 140))
wait_pixel $((x0 + 140)) $((y0 + 80)) "$first" || fail "no rectangle's left side on the screen: $seen"
cp "$work/shot.png" "$work/rectangle.png"
probes "140 50 $first the left side" "220 50 $first the right side" "180 20 $first the top" \
    "180 140 $first the bottom" "140 20 $first the top left corner" "220 140 $first the bottom right corner" \
    "141 110 $first the left side 1 pixel in" "139 110 $first the left side 1 pixel out" \
    "142 110 255 255 0 the yellow block 2 pixels inside" "138 50 0 255 0 the green block 2 pixels outside" \
    "180 50 0 255 0 the green block inside" "180 110 255 255 0 the yellow block inside" \
    "230 50 0 255 0 the green block right of it" "180 150 255 255 0 the yellow block below it" \
    "60 40 255 0 0 the red block" "60 120 0 0 255 the blue block"

# The brush size: "+" beside the size list, twice (3 to 5); then the line tool (last of the first row).
click_at $((mx + 103)) $((my + 217))
click_at $((mx + 103)) $((my + 217))
pick_tool 5 1
drag $((x0 + 20)) $((y0 + 120)) $((x0 + 100)) $((y0 + 120))
wait_pixel $((x0 + 60)) $((y0 + 120)) "$first" || fail "no line on the blue block: $seen"
cp "$work/shot.png" "$work/line.png"
probes "60 114 0 0 255 the blue block above the line" "60 125 0 0 255 the blue block below the line" \
    "10 120 0 0 255 the blue block before the line" "110 120 0 0 255 the blue block after the line" \
    "180 20 $first the rectangle's top"
# Its thickness across the middle: the rows from 110 to 129 touched by the first colour (smoothed
# edges count), 5 or 6 of them for a 5-pixel pen (a 3-pixel one touches 4 at most).
rows=$(convert "$work/shot.png" -crop 1x20+$((x0 + 60))+$((y0 + 110)) +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 > 60 { n++ } END { print n + 0 }')
[ "$rows" -ge 5 ] && [ "$rows" -le 6 ] || fail "the line is $rows pixels thick, not 5"
probes "60 118 $first the line's middle"

exit_changed

echo "passed"
exit 0
