#!/usr/bin/env bash
# Starts the real program on a private X display and writes text into an icon as a user does: Icon
# Editor > Open ICO/CUR (Ctrl+I) opens a 32 x 32 icon made by icotool, Text > Ordinary .... opens the
# window "Text", a word typed into its text box and Proceed clicked puts the word in black at the
# icon's top-left corner on the canvas, over the red quarter. A right press on the floating word
# opens the window again with the word in it; two more letters and Proceed put the longer word in
# its place. F2 (the Paint tool) commits the text, File > Save As (Ctrl+T) saves through the real
# dialog, and icotool reads the black letters back from the file, the other quarters unchanged.
# Usage: IconText_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or icotool. With the second argument the screens after each Proceed are kept there
# (SHOT.png and SHOT.reedit.png).
set -u

program=${1:?usage: $0 path-to-quillora [shot.png]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
. "$(dirname "$0")/../../dialogs/text/text_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
trap cleanup EXIT
app_err="$work/app.err"

make_quarters "$work/quarters.png" "$work/quarters.ico"
saved="$work/text.ico"

start_program
open_icon "$work/quarters.ico"
canvas_red_quarter

# The dark pixels (the text is black; the red quarter and its grid lines are not) of the canvas's
# red quarter on the screen: "COUNT WIDTH HEIGHT X Y" with the box around them in canvas pixels.
ink() {
    shoot
    convert "$work/shot.png" -crop "192x192+$cx+$cy" +repage -fx '(r<0.3&&g<0.3&&b<0.3)?1:0' \
        -format '%[fx:int(mean*w*h+0.5)] %@' info: 2>/dev/null |
        sed 's/^\([0-9]*\) \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4 \5/'
}

read -r n0 _ < <(ink)
[ "${n0:-1}" -eq 0 ] || fail "the red quarter has $n0 dark pixels before the text"

# Text > Ordinary ....: the menu's first item, from the keyboard.
editor_keys alt+t Return
text_window
click_at $((X + 100)) $((Y + 38))
xdotool type --delay 80 "Hi"
click_at $((X + 545)) $((Y + 359))
text_window_gone
_inked() { read -r n1 w1 h1 x1 y1 < <(ink); [ "${n1:-0}" -ge 144 ]; }
wait_until _inked || fail "no text on the canvas's top-left ($n1 dark pixels)"
# Whole icon pixels of 12 x 12 screen pixels, from the icon's corner (the grid line left of and
# above the first cell is part of the canvas's first cell).
[ "$x1" -le 24 ] && [ "$y1" -le 24 ] || fail "the text does not start at the icon's corner: at $x1, $y1"
[ -n "$keep" ] && cp "$work/shot.png" "$keep"

# A right press on the floating word: the window again, with the word; two letters more at its end
# and Proceed (an empty box would give the short word again).
xdotool mousemove --sync $((cx + x1 + 6)) $((cy + y1 + h1 / 2))
xdotool click 3
text_window " at the right press"
click_at $((X + 300)) $((Y + 38))
xdotool key --clearmodifiers End
xdotool type --delay 80 "Hi"
click_at $((X + 545)) $((Y + 359))
text_window_gone " after the re-edit"
# The canvas shows the longer word once it is drawn.
_longer() { read -r n2 w2 h2 x2 y2 < <(ink); [ "${w2:-0}" -ge $((w1 * 3 / 2)) ] && [ "${n2:-0}" -ge $((n1 * 3 / 2)) ]; }
wait_until _longer
[ "$x2" = "$x1" ] && [ "$y2" = "$y1" ] || fail "the new text moved: at $x2, $y2 in place of $x1, $y1"
[ "$w2" -ge $((w1 * 3 / 2)) ] || fail "the new text is not the longer word: $w2 wide, $w1 before"
[ "$n2" -ge $((n1 * 3 / 2)) ] || fail "the new text has $n2 dark pixels, the old one $n1"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.reedit.png"

# F2 commits the text; File > Save As through the real dialog; icotool reads the letters back.
editor_keys F2 ctrl+t
answer_file_dialog Save "$saved"
wait_file "$saved" || fail "nothing was saved"
icotool -x -o "$work/back.png" "$saved" || fail "icotool could not extract the saved icon"
rgba() {
    convert "$work/back.png" -format "%[fx:int(255*u.r)] %[fx:int(255*u.g)] %[fx:int(255*u.b)] %[fx:int(255*u.a)]" \
        -crop 1x1+"$1"+"$2" info: 2>/dev/null
}
black=$(convert "$work/back.png" -crop 16x16+0+0 +repage -alpha off -fx '(r<0.3&&g<0.3&&b<0.3)?1:0' \
    -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null)
[ "${black:-0}" -ge $((n2 / 144 / 2)) ] && [ "${black:-0}" -ge 4 ] ||
    fail "the saved icon has ${black:-no} dark pixels in its red quarter, the canvas showed $n2 / 144 cells"
[ "$(rgba 20 2)" = "0 255 0 255" ] || fail "the green quarter changed: $(rgba 20 2)"
[ "$(rgba 2 20)" = "0 0 255 255" ] || fail "the blue quarter changed: $(rgba 2 20)"
[ "$(rgba 15 15)" = "255 0 0 255" ] || fail "the red quarter's far corner changed: $(rgba 15 15)"

echo "passed"
exit 0
