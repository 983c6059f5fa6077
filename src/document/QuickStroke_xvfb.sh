#!/usr/bin/env bash
# Quick strokes that turn, drawn in a document of the real program on a private X display: the
# pencil (the paint brush at one pixel, chosen by the palette's pencil) draws a V across the red
# block and an L across the blue one, and the paint brush at three pixels a V across the green block
# and an L across the yellow one. Each stroke is one xdotool command, the pointer brought to its
# first point, pressed there, moved to the corner and to the last point and released, all within a
# millisecond, as a quick hand gives them: the window system reports the motions together, and a
# program that followed only the last of them would draw a straight line from the press to the
# release. File > Save As PNG saves the picture through the real dialog, and the saved pixels, read
# by ImageMagick's libpng, hold every stroke's corner and the middles of its legs in the first
# colour, with the points a straight stroke would have taken and the points beside the legs in
# their block's colour.
# Usage: QuickStroke_xvfb.sh PATH-TO-quillora [STROKES.png]. Exits 77 (skipped) without Xvfb, xdotool
# or ImageMagick. With the second argument the screen after the strokes is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [strokes.png]}
keep=${2:-}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify
# The window manager lets the presses through at once: a quick stroke's motions come within the
# millisecond after its press, while the window manager's grab of the press would still hold them.
wm_presses_through=1
start_private_session

saved="$work/strokes.png"
first="255 128 128" # the first colour, which the paint brush and the pencil paint with
start_with_photo "$work/photo.png"
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"

# quick X1 Y1 X2 Y2 X3 Y3: the stroke through the picture's pixels (X1, Y1), (X2, Y2) and (X3, Y3)
# as one quick command, then waits for its corner (X2, Y2) on the screen.
quick() {
    xdotool mousemove $((x0 + $1)) $((y0 + $2)) mousedown 1 mousemove $((x0 + $3)) $((y0 + $4)) \
        mousemove $((x0 + $5)) $((y0 + $6)) mouseup 1
    wait_pixel $((x0 + $3)) $((y0 + $4)) "$first" 40 ||
        fail "the quick stroke from ($1, $2) through ($3, $4) to ($5, $6) lost its corner on the screen: $seen"
}

# The palette's paint brush at its first size, three pixels; then the pencil beside the brush size
# (one pixel).
pick_tool 1 1
quick 130 10 160 60 190 10
quick 130 90 130 150 220 150
click_at $((MX + 17)) $((MY + 218))
quick 20 20 50 50 80 20
quick 20 90 20 140 90 140
shoot
[ -n "$keep" ] && cp "$work/shot.png" "$keep"

# File > Save As PNG > Non-Transparent through the dialog; "Load the saved file?" is answered No.
save_as_png "$saved"
answer_question n "about loading the saved file"

[ "$(identify -format '%m %w %h' "$saved" 2>/dev/null)" = "PNG 240 160" ] ||
    fail "the saved file is not a 240 x 160 PNG: $(identify "$saved" 2>&1)"
cp "$saved" "$work/shot.png"
wrong=""
# The pencil's V: the corner, the legs' middles; the straight row from the press to the release and
# the points beside the corner untouched. Its L the same, with the diagonal a straight stroke takes.
at pencil-V "$first" 50 50 35 35 65 35 20 20 80 20
at pencil-V "255 0 0" 35 20 50 20 65 20 50 45 50 55 45 50
at pencil-L "$first" 20 140 20 115 55 140 20 90 90 140
at pencil-L "0 0 255" 34 100 55 115 76 130 25 135 20 145 15 140
# The brush's V and L, three pixels wide: the same points, and beside the corner past its width.
at brush-V "$first" 160 60 145 35 175 35 130 10 190 10
at brush-V "0 255 0" 145 10 160 10 175 10 160 50 160 66 154 60
at brush-L "$first" 130 150 130 120 175 150 130 90 220 150
at brush-L "255 255 0" 148 102 175 120 202 138 136 144 130 156 124 150
[ -z "$wrong" ] || fail "the saved strokes are wrong at:$wrong"
echo "quick strokes keep their corners in $saved"
