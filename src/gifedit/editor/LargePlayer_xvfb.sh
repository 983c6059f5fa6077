#!/usr/bin/env bash
# Starts the real program on a private X display and works the large-screen player as a user does:
# Animated GIF > Open (Ctrl+G) and the real file dialog open a six-frame fixture (red, lime, blue,
# yellow, magenta, cyan) in a folder that also holds a two-frame animation (orange, navy); the
# editor's "Large" button opens "Animate", which plays the file (the display changes colour); Next
# steps to the other GIF of the folder (its colours on the display, its name in the label row);
# Exit closes the player and the editor is back. Usage: LargePlayer_xvfb.sh PATH-TO-quillora
# [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick. With a folder the
# screenshots of each step are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../gifedit_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session

mkdir -p "$work/anims"
fixture="$work/anims/a_six.gif"
make_anim6 "$fixture"
convert -delay 10 -loop 0 -size 80x60 xc:orange -size 80x60 xc:navy "$work/anims/b_two.gif" ||
    fail "could not make the second fixture"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# Animated GIF > Open: the real dialog, the fixture's path typed into it.
open_in_editor "$fixture"
editor_layout
wait_pixel "$disp_x" "$disp_y" "255 0 0" || fail "the editor does not show frame 1, saw $seen"

# "Large" (main command button 15).
read -r bx by < <(button 15)
click_at "$bx" "$by"
player=$(wait_dialog 'Animate')
[ -n "$player" ] || fail "the large-screen player did not open"
eval "$(xdotool getwindowgeometry --shell "$player")"
PX=$X
PY=$Y
# The display's centre: the display area is 715 x 454 at (4, 72), the picture centred in it.
dx=$((PX + 4 + 357 - 3))
dy=$((PY + 72 + 227 - 3))
wait_colours "$dx" "$dy" 3 || fail "the player does not play:$colours"
shot 1-player-playing

# Next in folder: the two-frame animation plays. Once one of its colours shows, every look shows
# orange or navy and nothing else, until both have been seen (the deadline of the road's waits).
click_at $((PX + 517 + 22 + 10)) $((PY + 6 + 14))
_b_two_shown() {
    shoot || return 1
    c=$(pixel "$dx" "$dy")
    near "$c" "255 165 0" 40 || near "$c" "0 0 128" 40
}
wait_until _b_two_shown || fail "Next does not show b_two.gif: $c"
seen_orange=0 seen_navy=0
_b_two_plays() {
    shoot || return 1
    c=$(pixel "$dx" "$dy")
    if near "$c" "255 165 0" 40; then
        seen_orange=1
    elif near "$c" "0 0 128" 40; then
        seen_navy=1
    else
        fail "Next shows a colour not of b_two.gif: $c"
    fi
    [ "$seen_orange" = 1 ] && [ "$seen_navy" = 1 ]
}
wait_until _b_two_plays || fail "Next did not play b_two.gif (orange seen: $seen_orange, navy seen: $seen_navy)"
shot 2-player-next

# Exit: the player closes, the editor shows its animation again.
click_at $((PX + 517 + 124 + 36)) $((PY + 6 + 14))
wait_window_gone "$player"
xdotool search --onlyvisible --name '^Animate$' >/dev/null 2>&1 && fail "the player is still open"
xdotool search --onlyvisible --name '^Animated GIF Main Screen$' >/dev/null 2>&1 || fail "the editor is gone"
shot 3-back-in-editor
echo "passed"
exit 0
