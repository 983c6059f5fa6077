#!/usr/bin/env bash
# The floating region's extra options in the real program, with real input on a private X display:
# a rectangular region dragged over the photo's four blocks, "Fill gradient" pressed and the
# gradient window's Proceed clicked fill the region with the gradient between the two swatch colours;
# "Create Border" pressed and the region window's Proceed clicked draw its border of alternate
# brushes: black at the edge, pale grey (224) within it, black again, the gradient inside.
# Usage: RegionBorder_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool
# or ImageMagick. With a second argument the screen with the border is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot.png]}
keep_shot=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.png"
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X
my=$Y

# waits for a window titled TITLE, settled with the keyboard; its place lands in $X $Y
wait_window() {
    win=$(wait_dialog "$1") || fail "the window \"$1\" did not open"
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

# The rectangular region tool, dragged from (20, 20) to (220, 140) of the photo.
pick_tool 5 3
drag $((x0 + 20)) $((y0 + 20)) $((x0 + 220)) $((y0 + 140))
wait_screen_still || fail "the screen does not keep still after the region's drag"
cp "$work/shot.png" "$work/shot-region.png"
[ -n "${DEBUG_SHOTS:-}" ] && cp "$work/shot-region.png" "$DEBUG_SHOTS/region.png"

# "Fill gradient" in the region option frame, then Proceed in the gradient window (mode 4).
click_at $((mx + 56)) $((my + 358))
wait_window Gradient
[ -n "${DEBUG_SHOTS:-}" ] && import -window root "$DEBUG_SHOTS/gradient.png"
click_at $((X + 487)) $((Y + 426))
# The region (201 x 121 from 20, 20) now runs from white at its top to the first colour at its
# bottom; the photo around it is as it was.
wait_pixel $((x0 + 120)) $((y0 + 138)) "255 128 128" 16 || fail "the region's bottom is $seen after the fill"
near "$(pixel $((x0 + 120)) $((y0 + 22)))" "255 255 255" 16 || fail "the region's top is not white"
near "$(pixel $((x0 + 120)) $((y0 + 80)))" "255 192 192" 16 || fail "the region's middle is not halfway"
near "$(pixel $((x0 + 10)) $((y0 + 40)))" "255 0 0" 16 || fail "the red block left of the region changed"

# "Create Border", then Proceed in the region window.
click_at $((mx + 56)) $((my + 358 + 28))
wait_window 'Region operation'
[ -n "${DEBUG_SHOTS:-}" ] && import -window root "$DEBUG_SHOTS/regionop.png"
click_at $((X + 537)) $((Y + 366))
# The rings from the region's left edge inwards: black (under the region's outline), pale grey,
# black, then the gradient; the same at its bottom edge.
wait_pixel $((x0 + 21)) $((y0 + 80)) "224 224 224" 12 || fail "the border's second ring is $seen"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"
near "$(pixel $((x0 + 22)) $((y0 + 80)))" "0 0 0" 12 || fail "the border's third ring is not black"
near "$(pixel $((x0 + 24)) $((y0 + 80)))" "255 192 192" 16 || fail "the gradient inside the border changed"
near "$(pixel $((x0 + 120)) $((y0 + 139)))" "224 224 224" 12 || fail "the bottom's second ring is not pale grey"
near "$(pixel $((x0 + 120)) $((y0 + 138)))" "0 0 0" 12 || fail "the bottom's third ring is not black"
near "$(pixel $((x0 + 10)) $((y0 + 40)))" "255 0 0" 16 || fail "the red block left of the region changed"

exit_changed
echo "passed"
exit 0
