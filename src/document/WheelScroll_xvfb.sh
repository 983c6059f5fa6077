#!/usr/bin/env bash
# The mouse wheel over a large picture at 100 % in the real program, with the real wheel on a
# private X display. The picture (cyan, a red square in it) is larger than the view, so the cyan
# part on the screen is the view; its window is maximised in the main window. A notch away from the user scrolls nothing at the top; a notch
# towards the user moves the red square up by the desktop's three wheel lines of a twentieth of the
# view each, three notches by three times that; Shift with a notch moves it left by three
# twentieths of the view's width; notches back bring it to where it began (screenshots). File >
# Exit then ends the program.
# Usage: WheelScroll_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With a folder, the screenshots are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
shots=${2:-}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

# Waits until the screen is still, then reads the red square's place into $rx $ry (its size must
# stay 200 x 200: the square is whole in the view).
read_square() {
    local w h
    wait_screen_still || fail "the screen does not come to rest $1"
    read -r w h rx ry < <(red_block) || fail "no red square on the screen $1"
    [ "$w" -ge 185 ] && [ "$w" -le 205 ] && [ "$h" -ge 185 ] && [ "$h" -le 205 ] ||
        fail "the red square is ${w}x$h on the screen $1, not whole"
}

# Turns the wheel over the middle of the view: BUTTON 4 (away from the user) or 5, COUNT notches,
# with MODIFIER held when given.
turn() {
    xdotool mousemove --sync $((vx + vw / 2)) $((vy + vh / 2))
    [ -n "${3:-}" ] && xdotool keydown "$3"
    xdotool click --repeat "$2" --delay 150 "$1"
    [ -n "${3:-}" ] && xdotool keyup "$3"
    return 0
}

# Expects the red square at X Y (within LIMIT pixels, 2) after WHAT.
expect_square() {
    local dx=$((rx - $1)) dy=$((ry - $2))
    [ "${dx#-}" -le "${4:-2}" ] && [ "${dy#-}" -le "${4:-2}" ] ||
        fail "after $3 the red square stands at $rx,$ry, not at $1,$2 (it began at $x1,$y1)"
}

photo="$work/large.png"
convert -size 1600x3000 xc:'#00ffff' -fill '#ff0000' -draw 'rectangle 300,300 499,499' "$photo" ||
    fail "could not make the picture"
start_large_view "$photo"

read_square "once the picture is shown"
x1=$rx
y1=$ry
read -r vw vh vx vy < <(red_block '#00ffff') || fail "the picture is not on the screen"
[ "$vw" -ge 400 ] && [ "$vh" -ge 400 ] || fail "the view is only ${vw}x$vh"
# Three lines of a twentieth of the view a notch (the eroded area is two pixels short at each edge).
down=$(((3 * (vh + 4) + 10) / 20))
across=$(((3 * (vw + 4) + 10) / 20))
echo "view ${vw}x$vh at $vx,$vy; a notch: $down down, $across across"
keep start.png

turn 4 1
read_square "after a notch up at the top"
expect_square "$x1" "$y1" "a notch up at the top"

turn 5 1
read_square "after a notch down"
keep one-notch.png
# The first notch: three twentieths of the view (within what the edges of the view as seen on the
# screen leave open); the further notches move by as much again each.
expect_square "$x1" $((y1 - down)) "a notch down" 4
down=$((y1 - ry))
echo "a notch down: the picture moved $down pixels up"

turn 5 2
read_square "after two more notches"
expect_square "$x1" $((y1 - 3 * down)) "three notches down"

turn 5 1 shift
read_square "after a notch with Shift"
keep shift-notch.png
expect_square $((x1 - across)) $((y1 - 3 * down)) "a notch with Shift" 4
echo "with Shift: the picture moved $((x1 - rx)) pixels left"

turn 4 3
turn 4 1 shift
read_square "after the notches back"
expect_square "$x1" "$y1" "the notches back"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
