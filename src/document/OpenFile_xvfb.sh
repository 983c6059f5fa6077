#!/usr/bin/env bash
# Starts the real program with a photo on its command line on a private X display, as a user who
# double-clicks a file does: the photo is shown in a document window (the screen shows the photo's
# colours, block by block, where the image stands), then File > Exit ends the process.
# The photo is made here: four flat colour blocks, so the screen can be checked pixel by pixel.
# Usage: OpenFile_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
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

# The document window lives inside the main window (no X window of its own), so its caption is
# not an X window title: the main window's title is the program's own.
title=$(xdotool getwindowname "$main" 2>/dev/null)
[ "$title" = "Quillora" ] || fail "the main window's title is \"$title\""

# File > Exit ends the process.
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
# The end is clean too: the open document is destroyed with the main window's unload.
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"

echo "passed"
exit 0
