#!/usr/bin/env bash
# A second picture opened over a maximised document in the real program on a private X display, with
# real input: the program starts with a photo, its document window is maximised (a double click on
# its title bar), and File > Open opens a second photo of other colours. The new document window
# comes maximised with its whole picture (the main window's title names it); its title bar's restore
# button gives it its normal size with its picture still on the screen, block by block; File > Exit
# then ends the program.
# Usage: OpenOverMaximised_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or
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
colours=("#ff00ff" "#00ffff" "#ff8000" "#008000")
start_with_photo "$first"
make_photo "$second" "${colours[@]}"

maximise_document "$x0" "$y0" "$first"
read -r bw bh bx by < <(wait_red_block) || fail "the first photo is not on the screen once maximised"

# The second photo, over the maximised first: maximised too, its picture whole.
open_file "$second"
wait_main_title "Quillora - [$second]" || fail "the second document is not maximised over the first: the main title is \"$(xdotool getwindowname "$main")\""
read -r bw bh bx by < <(wait_block "${colours[0]}") || fail "the second photo is not on the screen over the maximised first"
check_photo $((bx - 4)) $((by - 4)) "the second document, maximised" "${colours[@]}"

# Its restore button: the window at its normal size, the picture on the screen still.
title_button $((bx - 4)) $((by - 4)) 2
wait_main_title "Quillora" || fail "the second document is still maximised after its restore button"
read -r bw bh nx ny < <(wait_block "${colours[0]}") || fail "the second photo is not on the screen once restored"
[ "$nx,$ny" != "$bx,$by" ] || fail "the second photo stands where it stood maximised after the restore button"
check_photo $((nx - 4)) $((ny - 4)) "the second document, restored" "${colours[@]}"
title_bar_above $((nx + 96)) $((ny - 4)) >/dev/null || fail "no title bar above the restored document"

exit_unchanged
echo "passed"
exit 0
