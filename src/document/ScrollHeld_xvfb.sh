#!/usr/bin/env bash
# The wheel turned with the button held, in a document of the real program on a private X display.
# The picture (cyan, a red square and a green one in it) is larger than its maximised window. The paint brush is
# pressed, dragged along a row, the wheel turned two notches with the button still down (the view
# moves up), the pointer dragged on and released; then the same with the line tool lower down. File
# > Save As PNG saves the picture through the real dialog, and the saved pixels, read by
# ImageMagick's libpng, hold the brush's row as drawn before the wheel and the line from the point
# pressed to the place of the wheel: each gesture ended where it was drawn when the view moved, and
# the held button drew nothing on the scrolled view (its path after the wheel is still cyan). File >
# Exit then ends the program at once, the picture being saved.
# Usage: ScrollHeld_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With a folder, the screenshots are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
shots=${2:-}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify
start_private_session
app_err="$work/app.err"

first="255 128 128" # the first colour, which the paint brush and the line paint with
cyan="0 255 255"

# The picture's top left on the screen ($px $py) from its red square at 300,300 or, when that is not
# whole on the screen, its green one at 300,700 (an eroded area starts 4 pixels in); false while
# neither is whole on the screen.
_square_at() {
    local w h x y
    read -r w h x y < <(red_block "$1") || return 1
    [ "${w:-0}" -ge 185 ] && [ "$w" -le 205 ] && [ "${h:-0}" -ge 185 ] && [ "$h" -le 205 ] || return 1
    px=$((x - 4 - 300))
    py=$((y - 4 - $2))
}
_square_whole() { _square_at '#ff0000' 300 || _square_at '#00ff00' 700; }
picture_place() {
    wait_screen_still || fail "the screen does not come to rest $1"
    wait_until _square_whole || fail "no square of the picture is whole on the screen $1"
}
# True once the picture stands more than 100 pixels higher on the screen than at $1.
_moved_up() { _square_whole && [ "$py" -lt $(($1 - 100)) ]; }

# held_gesture WHAT X1 Y1 X2 Y2 X3 Y3 (picture pixels): pressed at (X1, Y1), dragged to (X2, Y2) at
# the pace of a hand, two notches of the wheel towards the user with the button held, dragged on to
# the screen point where (X3, Y3) stood before the wheel, and released there. The picture's top left
# on the screen before and after the wheel lands in $bx $by and $ax $ay.
held_gesture() {
    local what=$1 i steps=30 y0
    picture_place "before $what"
    bx=$px
    by=$py
    xdotool mousemove --sync $((bx + $2)) $((by + $3)) mousedown 1
    for i in $(seq "$steps"); do
        xdotool mousemove --sync $((bx + $2 + ($4 - $2) * i / steps)) $((by + $3 + ($5 - $3) * i / steps))
        sleep 0.02
    done
    # Every motion handled before the wheel: the brush's stroke is on the screen, the program at rest.
    [ "$what" = "the paint brush" ] && ! wait_pixel $((bx + ($2 + $4) / 2)) $((by + $3)) "$first" &&
        fail "the paint brush's stroke is not on the screen before the wheel: $seen"
    wait_until app_at_rest || fail "the program does not come to rest before the wheel ($what)"
    shoot
    keep "${what// /-}-before.png"
    xdotool click --repeat 2 --delay 150 5
    y0=$by
    wait_until _moved_up "$y0" || fail "the wheel with the button held did not scroll the view ($what)"
    wait_screen_still || fail "the screen does not come to rest after the wheel ($what)"
    wait_until _square_whole || fail "no square of the picture is whole on the screen after the wheel ($what)"
    ax=$px
    ay=$py
    for i in $(seq "$steps"); do
        xdotool mousemove --sync $((bx + $4 + ($6 - $4) * i / steps)) $((by + $5 + ($7 - $5) * i / steps))
        sleep 0.02
    done
    xdotool mouseup 1
    wait_screen_still || fail "the screen does not come to rest after the release ($what)"
    shoot
    keep "${what// /-}-after.png"
}

photo="$work/large.png"
convert -size 1600x3000 xc:'#00ffff' -fill '#ff0000' -draw 'rectangle 300,300 499,499' \
    -fill '#00ff00' -draw 'rectangle 300,700 499,899' "$photo" ||
    fail "could not make the picture"
start_large_view "$photo"
picture_place "once the picture is shown"
[ "$py" -ge -5 ] || fail "the picture does not begin at the top of the view"

# The paint brush (the palette's first picture, three pixels) along the row 150 above the red square.
pick_tool 1 1
held_gesture "the paint brush" 200 150 500 150 600 260
brush_dy=$((by - ay))
echo "the paint brush: the wheel moved the picture $brush_dy pixels up"
# The line tool (the palette's first row, last picture) along the row 580, between the squares.
pick_tool 5 1
held_gesture "the line" 200 580 500 580 600 670
line_dy=$((by - ay))
echo "the line: the wheel moved the picture $line_dy pixels up"

saved="$work/saved.png"
save_as_png "$saved"
answer_question n "about loading the saved file"
[ "$(identify -format '%m %w %h' "$saved" 2>/dev/null)" = "PNG 1600 3000" ] ||
    fail "the saved file is not a 1600 x 3000 PNG: $(identify "$saved" 2>&1)"
cp "$saved" "$work/shot.png"
keep saved.png

wrong=""
# across WHAT RGB Y X...: in each column X, one of the saved rows Y - 2 to Y + 2 is within 40 of RGB
# (a line's smoothed edges fall on whole rows as its pen decides).
across() {
    local what=$1 rgb=$2 y=$3 x got hit
    shift 3
    for x in "$@"; do
        hit=""
        for got in $(seq $((y - 2)) $((y + 2))); do
            near "$(pixel "$x" "$got")" "$rgb" 40 && hit=1
        done
        [ -n "$hit" ] || wrong="$wrong $what($x,$y)"
    done
}
# The brush's row from the press to the wheel, and beside it; its path after the wheel, on the
# scrolled view (where the picture's (550, 205 + the scroll) and (600, 260 + the scroll) stood),
# untouched.
at brush-before "$first" 202 150 275 150 350 150 425 150 498 150
at brush-beside "$cyan" 350 145 350 155 190 150 510 150
at brush-after "$cyan" 550 $((205 + brush_dy)) 580 $((238 + brush_dy)) 600 $((260 + brush_dy))
# The line: from the point pressed (not a wheel's scroll lower) to the place of the wheel.
across line-from-the-press "$first" 580 202 275 350 425 498
at line-beside "$cyan" 350 574 350 586 190 580 515 580 205 $((580 + line_dy)) 260 $((580 + line_dy))
at line-after "$cyan" 550 $((625 + line_dy)) 600 $((670 + line_dy))
[ -z "$wrong" ] || fail "the saved picture is wrong at:$wrong"
echo "the strokes held through the wheel are in $saved where they were drawn"

exit_unchanged
echo "passed"
exit 0
