#!/usr/bin/env bash
# Starts the real program on a private X display and paints with a chosen colour as a user does:
# Icon Editor > Open ICO/CUR (Ctrl+I) opens a 32 x 32 icon made by icotool, Palette > 16-Color
# Palette shows the 16-colour chart, a real click on its magenta cell makes magenta the colour to
# use (the swatch turns magenta), F2 and a click paint block (20, 20), Rotate > Flip Horizontal and
# Rotate > Rotate Right come from the menu, File > Save As (Ctrl+T) saves through the real dialog,
# and icotool finds the magenta pixel where the flip and the turn put it, (11, 11).
# Usage: IconColourRotate_xvfb.sh PATH-TO-quillora [SCREEN.png]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or icotool. With the second argument the screen with the colour panel and the
# painted canvas is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [painted.png]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
trap cleanup EXIT

saved="$work/turned.ico"

start_with_quarters

# The canvas: its red quarter, 16 blocks of 12 pixels.
canvas_red_quarter

# Palette > 16-Color Palette, then the chart's magenta cell (the only magenta on the screen).
magenta_box() {
    import -window root "$work/shot.png" 2>/dev/null &&
        convert "$work/shot.png" -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' -format '%@' info: 2>/dev/null
}
open_menu "$editor" p || fail "the Palette menu did not open"
xdotool key --clearmodifiers 1
mw=0
_chart_shown() {
    read -r mw mh mx my < <(magenta_box | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    [ "${mw:-0}" -ge 10 ] && [ "${mw:-0}" -le 30 ]
}
wait_until _chart_shown || fail "no magenta cell of the 16-colour chart on the screen (${mw:-?} wide)"
# The chart's other cells lie beside it: white two cells to the left, red one to the right, navy
# below the cell five to the right.
near "$(pixel $((mx + mw / 2 - 2 * mw)) $((my + mh / 2)))" "255 255 255" 10 || fail "no white cell left of magenta"
near "$(pixel $((mx + mw / 2 + mw)) $((my + mh / 2)))" "255 0 0" 10 || fail "no red cell right of magenta"
near "$(pixel $((mx + mw / 2 + 5 * mw)) $((my + mh / 2 + mh)))" "0 0 128" 16 || fail "no navy cell at the bottom right"
click_at $((mx + mw / 2)) $((my + mh / 2))
sw=0
_swatch_magenta() {
    read -r sw sh sx sy < <(magenta_box | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    [ "${sw:-0}" -gt "$mw" ] || [ "${sh:-0}" -gt "$mh" ]
}
wait_until _swatch_magenta || fail "the swatch did not turn magenta after the click on the chart"

focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers F2
# Block (20, 20) of the transparent quarter, in magenta.
click_at $((cx + 20 * 12 + 6)) $((cy + 20 * 12 + 6))
wait_pixel $((cx + 20 * 12 + 6)) $((cy + 20 * 12 + 6)) "255 0 255" 10 || fail "block (20, 20) was not painted magenta: $seen"
near "$(pixel $((cx + 21 * 12 + 6)) $((cy + 20 * 12 + 6)))" "192 192 192" 10 || fail "block (21, 20) was painted too"
[ -n "$keep" ] && cp "$work/shot.png" "$keep"

# Rotate > Flip Horizontal, then Rotate > Rotate Right, from the menu: the block goes to (11, 20),
# then to (11, 11); the red quarter ends at the bottom right.
open_menu "$editor" r || fail "the Rotate menu did not open"
xdotool key --clearmodifiers h
wait_pixel $((cx + 11 * 12 + 6)) $((cy + 20 * 12 + 6)) "255 0 255" 10 || fail "the flip did not move the block to (11, 20): $seen"
open_menu "$editor" r || fail "the Rotate menu did not open the second time"
xdotool key --clearmodifiers r
wait_pixel $((cx + 11 * 12 + 6)) $((cy + 11 * 12 + 6)) "255 0 255" 10 || fail "the turn did not move the block to (11, 11): $seen"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.turned.png"


# File > Save As through the real dialog, its name box focused with the proposed name selected.
mark_windows
xdotool key --clearmodifiers ctrl+t
dialog=$(wait_new_window) || fail "no save dialog"
type_over "$saved" "$dialog"
wait_file "$saved" || fail "nothing was saved"
icotool -l "$saved" | grep -q -- '--width=32 --height=32' || fail "icotool does not read a 32 x 32 icon: $(icotool -l "$saved")"
icotool -x -o "$work/back.png" "$saved" || fail "icotool could not extract the saved icon"
rgba() { convert "$work/back.png" -format "%[fx:int(255*u.r)] %[fx:int(255*u.g)] %[fx:int(255*u.b)] %[fx:int(255*u.a)]" \
    -crop 1x1+"$1"+"$2" info: 2>/dev/null; }
# Flip then turn right: source (x, y) ends at (31 - y, 31 - x).
[ "$(rgba 11 11)" = "255 0 255 255" ] || fail "the saved pixel (11, 11) is $(rgba 11 11), not magenta"
[ "$(rgba 12 11 | cut -d' ' -f4)" = 0 ] || fail "the saved pixel (12, 11) is not transparent: $(rgba 12 11)"
[ "$(rgba 20 20)" = "255 0 0 255" ] || fail "the red quarter is not at the bottom right: $(rgba 20 20)"
[ "$(rgba 20 2)" = "0 255 0 255" ] || fail "the green quarter is not at the top right: $(rgba 20 2)"
[ "$(rgba 2 20)" = "0 0 255 255" ] || fail "the blue quarter is not at the bottom left: $(rgba 2 20)"
echo "picked, painted, flipped, turned and saved: $saved"
exit 0

