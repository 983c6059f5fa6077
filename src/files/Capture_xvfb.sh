#!/usr/bin/env bash
# The desktop capture in the real program on a private X display, driven with real input. The root
# window shows a fixture picture beneath every window (its background). With a photo open, Edit >
# Capture Region From Desktop freezes the screen; a rectangle dragged over the fixture's red block,
# the format switched to BMP and Save through the real save dialog write a region that equals the
# fixture's crop at the same place (compare -metric AE: 0); Save before that, without a region,
# asks whether to take the whole screen in front of the capture window, and No goes back to it.
# A second rectangle, Load to canvas: the photo's document then shows that region (the red block
# of the fixture, now inside the document).
# Usage: Capture_xvfb.sh PATH-TO-quillora [FROZEN.png [LOADED.png]]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora [frozen.png [loaded.png]]}
keep_frozen=${2:-}
keep_loaded=${3:-}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document/document_xvfb.sh"
. "$(dirname "$0")/browser/viewers_xvfb.sh"
require_tools Xvfb xdotool convert import display compare
start_private_session
app_err="$work/app.err"

# The fixture: a smooth four-colour field with a red block of 110 x 70 at (300, 400).
fixture="$work/root.png"
convert -size 1280x1024 xc: -sparse-color bilinear '0,0 #203040 1279,0 #40c080 0,1023 #8040c0 1279,1023 #c0c040' \
    -fill '#ff0000' -draw 'rectangle 300,400 409,469' -type TrueColor "$fixture" || fail "could not make the fixture"
# What the screen shows is the oracle (the server's visual may round the fixture's colours).
root_picture "$fixture"
shown="$work/fixture-shown.png"
cp "$work/root-shown.png" "$shown"

start_with_photo "$work/photo.png"
open_menu "$main" e || fail "the Edit menu did not open"
xdotool key d
# The capture window covers the whole screen with the frozen picture of it, its toolbar across
# the top.
cap=$(wait_until app_window 1280 1024 1) || fail "no capture window"
wait_settled "$cap" || fail "the capture window does not keep still"
[ "$(window_geometry "$cap")" = 1280x1024+0+0 ] || fail "the capture window is at $(window_geometry "$cap"), not over the screen"
# The toolbar across the top, its grey to the screen's right end.
wait_colour 1270 40 "192 192 192" 8 || fail "the toolbar does not span the screen at x 1270 ($seen)"
wait_screen_still
cp "$work/shot.png" "$work/frozen.png"
[ -n "$keep_frozen" ] && cp "$work/frozen.png" "$keep_frozen"
convert "$shown" -crop 1280x970+0+54 +repage "$work/below-toolbar.png"
convert "$work/frozen.png" -crop 1280x970+0+54 +repage "$work/frozen-below.png"
[ "$(differing_pixels "$work/frozen-below.png" "$work/below-toolbar.png" 3%)" = "0" ] ||
    fail "the frozen screen below the toolbar is not the screen as it was"
cp "$work/frozen.png" "$work/shot.png"
for x in 4 640 1270; do
    near "$(pixel "$x" 40)" "192 192 192" 8 || fail "the toolbar does not span the screen at x $x ($(pixel "$x" 40))"
done

# The toolbar's buttons end 15 pixels before the screen's right edge.
fx=$((1280 - 237 - 15))
# Save before a region is drawn: the capture window's question stands in front of it (it covers
# the screen and stays on top); No leaves the capture as it was.
mark_windows
click_at $((fx + 106 + 12)) $((2 + 8 + 11))
question=$(wait_new_window) || fail "Save without a region asked nothing"
wait_until stacked_above "$question" "$cap" ||
    fail "the question is stacked under the capture window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
eval "$(xdotool getwindowgeometry --shell "$question")"
qx=$((X + WIDTH / 2)) qy=$((Y + HEIGHT - 12))
behind=$(pixel "$qx" "$qy") # what the frozen screen shows there
_question_face() { import -window root "$work/shot.png" 2>/dev/null && ! near "$(pixel "$qx" "$qy")" "$behind" 8; }
wait_until _question_face || fail "the question's face is not on the screen at $qx,$qy"
[ -n "$keep_frozen" ] && cp "$work/shot.png" "${keep_frozen%.png}-question.png"
xdotool key --clearmodifiers alt+n
wait_window_gone "$question" || fail "No did not close the question"

# The rectangle from (300, 400) to (409, 469): a region of 111 x 71 from (300, 400).
drag 300 400 409 469
# The format list: BMP.
click_at $((fx + 52 + 26)) $((2 + 10 + 10))
wait_menu || fail "the format list did not open"
xdotool key --clearmodifiers Down Return
wait_menu_closed || fail "the format list did not close"
mark_windows
click_at $((fx + 106 + 12)) $((2 + 8 + 11))
type_into_new_dialog "$work/region.bmp"
wait_file "$work/region.bmp" || fail "the region was not saved"
wait_window_gone "$dialog" || fail "the save dialog stays open"
size=$(identify -format '%w %h' "$work/region.bmp")
[ "$size" = "111 71" ] || fail "the saved region is $size, not 111 x 71"
convert "$shown" -crop 111x71+300+400 +repage "$work/crop.png"
ae=$(differing_pixels "$work/region.bmp" "$work/crop.png")
[ "$ae" = "0" ] || fail "the saved region differs from the fixture's crop in $ae pixels"

# The backdrop goes (the bare root is black), so the only red block left is the one the document
# shows.
root_black
drag 300 400 409 469
click_at $((fx + 184 + 12)) $((2 + 8 + 11))
# Until the capture window goes, its frozen screen shows the fixture's block.
wait_window_gone "$cap" || fail "the capture window stays after Load to canvas"
read -r bw bh bx by < <(wait_red_block) || fail "the document does not show the captured region"
[ -n "$keep_loaded" ] && cp "$work/shot.png" "$keep_loaded"
# The fixture's block of 110 x 70, eroded by 4 pixels on each side.
[ "$bw" -ge 100 ] && [ "$bw" -le 104 ] && [ "$bh" -ge 60 ] && [ "$bh" -le 64 ] ||
    fail "the red block in the document is ${bw}x${bh}, not the fixture's"

exit_changed
echo "passed"
exit 0
