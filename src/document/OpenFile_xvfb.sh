#!/usr/bin/env bash
# Starts the real program with a photo on its command line on a private X display, as a user who
# double-clicks a file does: the photo is shown in a document window (the screen shows the photo's
# colours, block by block, where the image stands), then File > Exit ends the process.
# The photo is made here: four flat colour blocks, so the screen can be checked pixel by pixel.
# Usage: OpenFile_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

# The photo: 240 x 160, red | green over blue | yellow, each block 120 x 80.
photo="$work/photo.jpg"
convert -size 120x80 xc:'#ff0000' -size 120x80 xc:'#00ff00' +append \
    \( -size 120x80 xc:'#0000ff' -size 120x80 xc:'#ffff00' +append \) -append \
    -quality 95 "$photo" || fail "could not make the photo"

"$program" "$photo" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

main=""
for _ in $(seq 150); do
    main=$(main_window) && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before showing its main window"
    sleep 0.1
done
[ -n "$main" ] || fail "no main window"

box=""
for _ in $(seq 40); do
    read -r bw bh bx by < <(red_block) && [ "${bw:-0}" -ge 100 ] && [ "${bw:-0}" -le 125 ] &&
        [ "${bh:-0}" -ge 60 ] && [ "${bh:-0}" -le 85 ] && { box="$bw $bh $bx $by"; break; }
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended while opening the photo"
    sleep 0.2
done
[ -n "$box" ] || fail "the photo's red block is not on the screen"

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
