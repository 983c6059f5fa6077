#!/usr/bin/env bash
# Starts the real program on a private X display and works the animated GIF editor's tool bar as a
# user does: Animated GIF > Open (Ctrl+G) opens a six-frame fixture; the pointer over Darken palette
# lights its picture alone (framed in dark blue); the down-arrow button selects frame 2 (lime) and a
# click on Darken darkens it once (255 to 229; the frame has a palette of its own, so nothing is
# asked), which brings the greyed Undo button to colour; a click on Undo shows lime again and greys Undo.
# Usage: GIFEditToolBar_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With a folder the screenshots of each step are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../gifedit_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session

fixture="$work/anim6.gif"
make_anim6 "$fixture"
start_editor_on "$fixture"
wait_pixel "$disp_x" "$disp_y" "255 0 0" || fail "frame 1 (red) is not shown, saw $seen"
shot 1-opened

# The tool bar's buttons: 28 x 28 at the top of the client area, Open at 4, Save at 34 and the
# palette buttons at 74, 104 and 134, each with a 24 x 24 picture.
tb() { echo $((X + $1 + 14)) $((cy + 3 + 14)); }
lit_box() {
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    local b
    b=$(convert "$work/shot.png" -fill black +opaque '#000080' -fill white -opaque '#000080' -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    [ -n "$b" ] && echo "$b" || echo "0 0 0 0"
}
# The colours of a button's picture, one "R G B" a line.
colours_of() {
    convert "$work/shot.png" -crop "20x20+$((X + $1 + 4))+$((cy + 7))" +repage -colors 16 -unique-colors txt:- 2>/dev/null |
        sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'
}
greyed() {
    local r g b
    while read -r r g b; do
        [ $((r - g)) -le 24 ] && [ $((g - r)) -le 24 ] && [ $((b - g)) -le 24 ] && [ $((g - b)) -le 24 ] || return 1
    done < <(colours_of "$1")
    return 0
}

# The button lights once the program has taken the pointer's arrival: waited for.
_darken_lit() {
    read -r bw bh bx _ < <(lit_box)
    [ "$bw" = 24 ] && [ "$bh" = 24 ] && [ $((bx - X)) -ge 104 ] && [ $((bx - X)) -le 108 ]
}
read -r mx my < <(tb 104)
xdotool mousemove --sync "$mx" "$my"
wait_until _darken_lit || fail "the pointer over Darken lit $bw x $bh at $((bx - X)), not its 24 x 24 picture"
shot 2-darken-lit
greyed 134 || fail "Undo brighten/darken is not greyed before any palette change"

# Frame 2, then Darken.
click_at $((X + 758 + 13)) $((cy + 40 + 11))
wait_pixel "$disp_x" "$disp_y" "0 255 0" || fail "the down arrow did not show frame 2, saw $seen"
click_at "$mx" "$my"
wait_pixel "$disp_x" "$disp_y" "0 229 0" 6 || fail "Darken did not darken frame 2, saw $seen"
xdotool mousemove $((X + 400)) $((cy + 200))
wait_screen_still || fail "the screen does not keep still"
greyed 134 && fail "Undo brighten/darken is still greyed after Darken"
shot 3-darkened

# Undo: lime again, Undo greyed.
read -r ux uy < <(tb 134)
click_at "$ux" "$uy"
wait_pixel "$disp_x" "$disp_y" "0 255 0" 6 || fail "Undo did not bring lime back, saw $seen"
xdotool mousemove $((X + 400)) $((cy + 200))
wait_screen_still || fail "the screen does not keep still"
greyed 134 || fail "Undo brighten/darken is not greyed again after Undo"
shot 4-undone
echo "tool bar lit under the pointer; Darken and Undo worked by real clicks"
exit 0
