#!/usr/bin/env bash
# Document windows arranged by Windows > Cascade in the real program on a private X display, with
# real input: the program starts with a photo, its document window is maximised (a double click on
# its title bar), and File > Open opens a second photo of other colours over it. Windows > Cascade
# gives the two their normal size, one below and right of the other, the second's whole picture
# under its title bar; File > Open then opens a third photo, whose window stands below and right of
# the others with its whole picture. It keeps its picture when Windows > Tile Horizontal arranges
# the three, and when it is minimised by its title bar's button and given back by the restore button
# of its minimised bar; File > Exit then ends the program.
# Usage: OpenAfterCascade_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or
# ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

first="$work/first.jpg"
second="$work/second.jpg"
third="$work/third.jpg"
colours2=("#ff00ff" "#00ffff" "#ff8000" "#008000")
colours=("#800080" "#ffffff" "#000000" "#808000")
start_with_photo "$first"
make_photo "$second" "${colours2[@]}"
make_photo "$third" "${colours[@]}"

maximise_document "$x0" "$y0" "$first"
open_file "$second"
wait_main_title "Quillora - [$second]" || fail "the second document is not maximised over the first"

# Windows > Cascade: the second at its normal size, in front, with its whole picture.
open_menu "$main" w || fail "the Windows menu did not open"
xdotool key c
wait_main_title "Quillora" || fail "the documents are still maximised after Cascade"
wait_screen_still
read -r bw bh bx by < <(wait_block "${colours2[0]}") || fail "the second photo is not on the screen after Cascade"
check_photo $((bx - 4)) $((by - 4)) "the second document, cascaded" "${colours2[@]}"
title_bar_above $((bx + 96)) $((by - 4)) >/dev/null || fail "no title bar above the second document after Cascade"

# The third photo, after Cascade.
open_file "$third"
read -r bw bh px py < <(wait_block "${colours[0]}") || fail "the third photo is not on the screen after Cascade"
[ "$px" -gt "$bx" ] && [ "$py" -gt "$by" ] || fail "the third photo at $px,$py is not below and right of the second at $bx,$by"
bx=$px
by=$py
px=$((bx - 4))
py=$((by - 4))
check_photo "$px" "$py" "the third document, opened after Cascade" "${colours[@]}"
title_bar_above $((px + 100)) "$py" >/dev/null || fail "no title bar above the third document"

# Windows > Tile Horizontal: the three one above the other, the third's picture whole in its own.
open_menu "$main" w || fail "the Windows menu did not open"
xdotool key h
_third_moved() {
    local bw bh bx by
    read -r bw bh bx by < <(_block_of "${colours[0]}") && [ "$bx,$by" != "$1,$2" ] && echo "$bw $bh $bx $by"
}
read -r bw bh bx by < <(wait_until _third_moved "$bx" "$by") || fail "the third photo is not on the screen, moved, after Tile Horizontal"
px=$((bx - 4))
py=$((by - 4))
check_photo "$px" "$py" "the third document, tiled" "${colours[@]}"

# Minimised by its title bar's button, it leaves the screen; the restore button of its minimised
# bar gives it back with its picture.
title_button "$px" "$py" 3
_no_third() { ! _block_of "${colours[0]}" >/dev/null; }
wait_until _no_third || fail "the third photo stays on the screen after its minimise button"
# The minimised bar lies along the bottom of the work area: the active title bar's blue in the
# screen's lower part, its buttons at the band's right end, restore the third from the right.
import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
band=$(convert "$work/shot.png" -crop 1280x424+0+600 +repage -fuzz 8% -fill black +opaque '#2e87bf' \
    -fill white -opaque '#2e87bf' -format '%@' info: 2>/dev/null |
    sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
read -r mw mh mx my <<<"$band"
[ "${mw:-0}" -ge 100 ] && [ "${mw:-0}" -le 400 ] || fail "no minimised bar at the bottom of the work area ($band)"
click_at $((mx + mw - 55)) $((600 + my + mh / 2))
read -r bw bh bx by < <(wait_block "${colours[0]}") || fail "the third photo is not on the screen after the restore button of its minimised bar"
check_photo $((bx - 4)) $((by - 4)) "the third document, given back" "${colours[@]}"

exit_unchanged
echo "passed"
exit 0
