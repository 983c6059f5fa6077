#!/usr/bin/env bash
# Starts the real program with a photo on its command line on a private X display, as a user who
# double-clicks a file does: the photo is shown in a document window (the screen shows the photo's
# colours, block by block, where the image stands) captioned with the photo's path, which joins the
# main window's title once the document is maximised; then File > Exit ends the process.
# The photo is made here: four flat colour blocks, so the screen can be checked pixel by pixel.
# Usage: OpenFile_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

photo="$work/photo.jpg"
make_photo "$photo"

"$program" "$photo" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

main=$(wait_main) || fail "no main window"
box=$(wait_red_block) || fail "the photo's red block is not on the screen"
read -r bw bh bx by <<<"$box"

# The block's top left corner (the erosion took 4 pixels off each side), then the centre of each block.
x0=$((bx - 4))
y0=$((by - 4))
for probe in "60 40 255 0 0 red" "180 40 0 255 0 green" "60 120 0 0 255 blue" "180 120 255 255 0 yellow"; do
    read -r dx dy er eg eb name <<<"$probe"
    got=$(pixel $((x0 + dx)) $((y0 + dy)))
    near "$got" "$er $eg $eb" || fail "the $name block at $((x0 + dx)),$((y0 + dy)) is $got"
done

# The document window stands in its own frame inside the main window, its caption (the photo's
# path) in that frame's title bar; the main window's title is then the program's own.
title=$(xdotool getwindowname "$main" 2>/dev/null)
[ "$title" = "Quillora" ] || fail "the main window's title is \"$title\" with the document in its own frame"

# Maximised, the document's caption joins the main window's title as an MDI child's does:
# "Quillora - [caption]". The title bar is the first blue band above the photo; a double click on
# it maximises the document.
bar_y=""
for dy in $(seq 2 80); do
    read -r r g b <<<"$(pixel $((x0 + 100)) $((y0 - dy)))"
    if [ "$b" -gt 150 ] && [ "$r" -lt 100 ]; then bar_y=$((y0 - dy)); break; fi
done
[ -n "$bar_y" ] || fail "no title bar above the document's canvas"
xdotool mousemove --sync $((x0 + 100)) "$bar_y"
xdotool click --repeat 2 --delay 80 1
# The caption is the path shortened to 80 characters (a shorter path stands whole).
_title_changed() {
    title=$(xdotool getwindowname "$main" 2>/dev/null)
    [ "$title" != "Quillora" ]
}
wait_until _title_changed
if [ ${#photo} -le 80 ]; then
    [ "$title" = "Quillora - [$photo]" ] || fail "the maximised document's title is \"$title\""
else
    case "$title" in "Quillora - ["*"photo.jpg]") ;; *) fail "the maximised document's title is \"$title\"" ;; esac
fi
wait_red_block >/dev/null || fail "the photo is not on the screen after maximising its window"

# File > Exit ends the process.
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
# The end is clean too: the open document is destroyed with the main window's unload.
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"

echo "passed"
exit 0
