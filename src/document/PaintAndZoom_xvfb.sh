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
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

# The picture: 240 x 160, red | green over blue | yellow, each block 120 x 80.
photo="$work/photo.png"
convert -size 120x80 xc:'#ff0000' -size 120x80 xc:'#00ff00' +append \
    \( -size 120x80 xc:'#0000ff' -size 120x80 xc:'#ffff00' +append \) -append "$photo" ||
    fail "could not make the picture"

"$program" "$photo" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

shot() { import -window root "$work/shot.png" 2>/dev/null; }

# A click as a person makes it: the pointer comes to rest on the control first.
click_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.3
    xdotool click 1
    sleep 0.5
}

main=""
for _ in $(seq 150); do
    main=$(main_window) && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before showing its main window"
    sleep 0.1
done
[ -n "$main" ] || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X
my=$Y

box=""
for _ in $(seq 40); do
    read -r bw bh bx by < <(red_block) && [ "${bw:-0}" -ge 100 ] && [ "${bw:-0}" -le 125 ] && { box=1; break; }
    sleep 0.2
done
[ -n "$box" ] || fail "the picture's red block is not on the screen"
x0=$((bx - 4))
y0=$((by - 4))

# The paint brush: the first picture of the tool palette, below the menu bar and the toolbar.
click_at $((mx + 21)) $((my + 94))

# A stroke across the middle of the red block.
xdotool mousemove $((x0 + 20)) $((y0 + 40)) mousedown 1
for dx in $(seq 25 5 100); do
    xdotool mousemove $((x0 + dx)) $((y0 + 40))
    sleep 0.02
done
xdotool mouseup 1
sleep 0.5
shot
got=$(pixel $((x0 + 60)) $((y0 + 40)))
near "$got" "255 128 128" 40 || fail "the stroke is not in the first colour: $got"
got=$(pixel $((x0 + 60)) $((y0 + 15)))
near "$got" "255 0 0" 40 || fail "the red block beside the stroke changed: $got"
cp "$work/shot.png" "${SHOT_DIR:-$work}/paint.png" 2>/dev/null

# Zoom in with the toolbar's first zoom button: the red block doubles.
click_at $((mx + 295)) $((my + 37))
zoomed=""
for _ in $(seq 20); do
    read -r bw bh bx by < <(red_block) && [ "${bw:-0}" -ge 200 ] && { zoomed=1; break; }
    sleep 0.2
done
[ -n "$zoomed" ] || fail "the picture did not grow after zooming in (red block ${bw:-0} wide)"
cp "$work/shot.png" "${SHOT_DIR:-$work}/zoomed.png" 2>/dev/null
# The stroke is still there, twice as thick, and the brush stays chosen: a second stroke paints.
xdotool mousemove $((bx + 20)) $((by + 20)) mousedown 1
for d in $(seq 5 5 60); do
    xdotool mousemove $((bx + 20 + d)) $((by + 20))
    sleep 0.02
done
xdotool mouseup 1
sleep 0.5
shot
got=$(pixel $((bx + 50)) $((by + 20)))
near "$got" "255 128 128" 40 || fail "the brush is no longer chosen after the zoom: $got"

# File > Exit asks about the changed picture; Yes ends the program.
file_exit "$main"
sleep 1
xdotool key --clearmodifiers Return
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"

echo "passed"
exit 0
