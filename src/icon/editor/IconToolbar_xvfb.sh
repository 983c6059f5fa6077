#!/usr/bin/env bash
# Starts the real program on a private X display and looks at the icon editor's buttons as a user
# does: Icon Editor > Open ICO/CUR (Ctrl+I) opens a 32 x 32 icon; the pointer moved over the toolbar's
# first button lights it (its picture framed in dark blue on a light blue face), moved on to Save as
# lights that one alone; Cut and copy and Delete/erase region stay greyed and unlit (no region yet)
# while General properties shows its blue sign.
# Usage: IconToolbar_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or icotool. With a folder the screenshots (the whole screen and the toolbar)
# are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session

start_with_quarters
canvas_red_quarter
eval "$(xdotool getwindowgeometry --shell "$editor")"

keep_shot() { [ -n "$keep" ] && cp "$work/shot.png" "$keep/$1.png"; return 0; }
# The box "W H X Y" of the dark blue highlight frame in the top 120 rows of the editor (nothing:
# "0 0 0 0"); the colour panel below has a swatch of the same blue.
lit_box() {
    shoot
    local b
    b=$(convert "$work/shot.png" -crop "${WIDTH}x120+$X+$Y" +repage -fill black +opaque '#000080' -fill white \
        -opaque '#000080' -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    read -r bw bh bx by <<<"${b:-0 0 0 0}"
    echo "$bw $bh $((bx + X)) $((by + Y))"
}

# Down the left edge of the window, a step at each look and again from the top, until the screen
# shows the first button lit (22 x 20): its place is read from the screen, so a program that draws
# the light a few steps late still gives the button's row.
tb_y=""
scan_dy=-1
_first_lit() {
    read -r bw bh bx by < <(lit_box)
    if [ "$bw" = 22 ] && [ "$bh" = 20 ]; then
        tb_y=$by
        return 0
    fi
    scan_dy=$(((scan_dy + 3) % 162))
    xdotool mousemove $((X + 14)) $((Y + scan_dy))
    return 1
}
wait_until _first_lit || fail "moving over the toolbar's first button lit no 22 x 20 picture"
keep_shot 1-new-lit
# On to Save as (left 85): it alone is lit, 26 x 20. Over Cut and copy (left 118), disabled, nothing is.
xdotool mousemove --sync $((X + 85 + 14)) $((tb_y + 10))
_save_as_lit() {
    read -r bw bh bx by < <(lit_box)
    [ "$bw" = 26 ] && [ "$bh" = 20 ] && [ $((bx - X)) -ge 85 ] && [ $((bx - X)) -le 89 ]
}
wait_until _save_as_lit ||
    fail "the pointer over Save as lit $bw x $bh at $((bx - X)), not its 26 x 20 picture"
keep_shot 2-save-as-lit
# Save as goes dark once the pointer has left it, and the disabled button stays dark.
xdotool mousemove --sync $((X + 118 + 14)) $((tb_y + 10))
_nothing_lit() { read -r bw bh bx _ < <(lit_box); [ "$bw" = 0 ]; }
wait_until _nothing_lit || [ $((bx - X)) -lt 118 ] || fail "the disabled Cut and copy lit under the pointer"
# Off the toolbar: nothing is lit, on a screen that stands still.
xdotool mousemove --sync $((X + 300)) $((tb_y + 200))
wait_screen_still || fail "the screen does not stand still with the pointer off the toolbar"
read -r bw _ < <(lit_box)
[ "$bw" = 0 ] || fail "a button is still lit with the pointer off the toolbar"
keep_shot 3-editor
convert "$work/shot.png" -crop "$((WIDTH))x30+$X+$((tb_y - 4))" +repage "$work/toolbar.png"
[ -n "$keep" ] && cp "$work/toolbar.png" "$keep/4-toolbar.png"

# Greyed: Cut and copy and Delete/erase region have no colour but grey and white; General
# properties (left 263) shows its blue sign.
colours_in() { convert "$work/shot.png" -crop "20x16+$(($1 + 3))+$((tb_y + 2))" +repage -colors 16 -unique-colors txt:- 2>/dev/null | sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'; }
for left in 118 146; do
    while read -r r g b; do
        [ $((r - g)) -le 24 ] && [ $((g - r)) -le 24 ] && [ $((b - g)) -le 24 ] && [ $((g - b)) -le 24 ] ||
            fail "the disabled button at $left shows colour $r $g $b"
    done < <(colours_in $((X + left)))
done
blue=0
while read -r r g b; do near "$r $g $b" "30 90 200" 40 && blue=1; done < <(colours_in $((X + 263)))
[ "$blue" = 1 ] || fail "General properties shows no blue sign"

echo "toolbar pictures lit under the pointer, greyed while disabled"
exit 0
