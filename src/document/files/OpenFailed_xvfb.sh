#!/usr/bin/env bash
# Files that cannot be opened, opened over a maximised document in the real program on a private X
# display, with real input: the program starts with a photo, its document window is maximised (a
# double click on its title bar), and File > Open opens an empty (0-byte) file, then the found TIFF
# whose tags make its one strip a gigabyte, as copies named .jpg and .png (as a download may name
# it). The program says it failed to load each, the found TIFF's message within a few seconds; once
# a message is answered, no window of that file is left and the photo's document is still
# maximised (the main window's title names it) with its picture where it stood. The program stays
# usable: pictures each under another format's name (a PNG named .jpg, a JPEG named .png, a GIF
# named .bmp, a TIFF named .gif), each of its own four colours, are opened next, and each shows in
# its own maximised document. Its resident memory stays under 300 MB all along; File > Exit then
# ends the program.
# Usage: OpenFailed_xvfb.sh PATH-TO-quillora FOUND-TIFF. Exits 77 (skipped) without Xvfb, xdotool or
# ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora found-tiff}
found=${2:?usage: $0 path-to-quillora found-tiff}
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

# A file that fails to open: its message comes (within LIMIT seconds of the Return that took its
# name, when given) and is answered; the maximised photo stays as it stood.
open_refused() { # PATH WHAT [LIMIT]
    local t0 took
    focus_window "$main" || fail "the window $main does not take the keyboard"
    mark_windows
    open_menu "$main" f || fail "the File menu did not open"
    xdotool key o
    dialog=$(wait_new_window) || fail "no file dialog took the keyboard"
    type_over "$1" "$dialog"
    t0=$(_now_us)
    q=$(wait_question) || fail "no message came about $2"
    took=$((($(_now_us) - t0) / 1000))
    echo "the message about $2 came $took ms after its name was taken"
    [ -z "${3:-}" ] || [ "$took" -le $(($3 * 1000)) ] || fail "the message about $2 took $took ms"
    shoot
    keep "refused-${1##*/}.png"
    xdotool key --clearmodifiers Return
    wait_window_gone "$q" || fail "the message about $2 stays open"
    wait_main_title "Quillora - [$photo]" ||
        fail "after $2 the main window's title is \"$(xdotool getwindowname "$main")\", not the maximised photo's"
    read -r bw bh nx ny < <(wait_red_block) || fail "the photo is not on the screen after $2"
    [ "$nx,$ny" = "$bx,$by" ] || fail "the photo moved from $bx,$by to $nx,$ny with $2"
    check_photo $((nx - 4)) $((ny - 4)) "the maximised photo after $2"
}
open_refused "$empty" "the empty file"
cp "$found" "$work/found.jpg" && cp "$found" "$work/found.png" || fail "no copies of $found"
open_refused "$work/found.jpg" "the found TIFF named .jpg" 5
open_refused "$work/found.png" "the found TIFF named .png" 5

# Pictures under other formats' names, each "NAME FORMAT C1 C2 C3 C4" (its blocks' colours, the
# first found on the screen): each opens in a document maximised over the others, which shows it.
for m in "png.jpg PNG #ff00ff #00ffff #ff8000 #0000ff" "jpeg.png JPEG #00ffff #ff00ff #0000ff #ff8000" \
    "gif.bmp GIF #ff8000 #0000ff #ff00ff #00ffff" "tiff.gif TIFF #0000ff #ff8000 #00ffff #ff00ff"; do
    read -r name format c1 c2 c3 c4 <<<"$m"
    make_photo "$format:$work/$name" "$c1" "$c2" "$c3" "$c4"
    open_file "$work/$name"
    wait_main_title "Quillora - [$work/$name]" ||
        fail "the $format named $name did not open: the main window's title is \"$(xdotool getwindowname "$main")\""
    read -r _ _ px py < <(wait_block "$c1") || fail "the $format named $name is not on the screen"
    check_photo $((px - 4)) $((py - 4)) "the $format named $name" "$c1" "$c2" "$c3" "$c4"
    no_message || fail "a message came with the $format named $name"
    keep "opened-$name.png"
done

peak=$(peak_resident) || fail "the program's resident memory cannot be read"
echo "peak resident memory: $peak MB"
[ "$peak" -lt 300 ] || fail "the program held $peak MB at its peak (the found TIFF's strip claims a gigabyte)"

exit_unchanged
echo "passed"
exit 0
