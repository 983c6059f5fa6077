#!/usr/bin/env bash
# A file that cannot be opened, opened over a maximised document in the real program on a private X
# display, with real input: the program starts with a photo, its document window is maximised (a
# double click on its title bar), and File > Open opens an empty (0-byte) file. The program says it
# failed to load the file; once that is answered, no window of that file is left and the photo's
# document is still maximised (the main window's title names it) with its picture where it stood;
# File > Exit then ends the program.
# Usage: OpenFailed_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

photo="$work/photo.jpg"
empty="$work/empty.jpg"
start_with_photo "$photo"
: >"$empty"

maximise_document "$x0" "$y0" "$photo"
read -r bw bh bx by < <(wait_red_block) || fail "the photo is not on the screen once maximised"

open_file "$empty"
answer_question Return "about the empty file"
wait_main_title "Quillora - [$photo]" ||
    fail "after the failed open the main window's title is \"$(xdotool getwindowname "$main")\", not the maximised photo's"
read -r bw bh nx ny < <(wait_red_block) || fail "the photo is not on the screen after the failed open"
[ "$nx,$ny" = "$bx,$by" ] || fail "the photo moved from $bx,$by to $nx,$ny with the failed open"
check_photo $((nx - 4)) $((ny - 4)) "the maximised photo after the failed open"

exit_unchanged
echo "passed"
exit 0
