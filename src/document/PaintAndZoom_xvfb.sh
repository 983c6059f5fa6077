#!/usr/bin/env bash
# Starts the real program with a picture on a private X display and uses it as a person does: picks
# the paint brush on the main window's tool palette, drags a stroke across the picture, then zooms in
# with the toolbar. The screen must show the stroke in the first colour, the picture twice as large
# with the brush still chosen, and File > Exit must end the program after its question about the
# changed picture.
# Usage: PaintAndZoom_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

shot() { import -window root "$work/shot.png" 2>/dev/null; }

start_with_photo "$work/photo.png"
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X
my=$Y

pick_tool 1 1 # the paint brush

# A stroke across the middle of the red block.
drag $((x0 + 20)) $((y0 + 40)) $((x0 + 100)) $((y0 + 40))
wait_pixel $((x0 + 60)) $((y0 + 40)) "255 128 128" 40 || fail "the stroke is not in the first colour: $seen"
got=$(pixel $((x0 + 60)) $((y0 + 15)))
near "$got" "255 0 0" 40 || fail "the red block beside the stroke changed: $got"
cp "$work/shot.png" "${SHOT_DIR:-$work}/paint.png" 2>/dev/null

# Zoom in with the toolbar's first zoom button: the red block doubles.
click_at $((mx + 295)) $((my + 37))
read -r bw bh bx by < <(wait_red_block 200 100000 0 100000) ||
    fail "the picture did not grow after zooming in (red block $(red_block | cut -d' ' -f1) wide)"
cp "$work/shot.png" "${SHOT_DIR:-$work}/zoomed.png" 2>/dev/null
# The stroke is still there, twice as thick, and the brush stays chosen: a second stroke paints.
drag $((bx + 20)) $((by + 20)) $((bx + 80)) $((by + 20))
wait_pixel $((bx + 50)) $((by + 20)) "255 128 128" 40 || fail "the brush is no longer chosen after the zoom: $seen"

# File > Exit asks about the changed picture; Yes ends the program.
exit_changed

echo "passed"
exit 0
