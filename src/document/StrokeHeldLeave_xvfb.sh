#!/usr/bin/env bash
# A paint stroke that is still being drawn when the user leaves the picture, in the real program on a
# private X display, on a photo opened from its command line with no change yet: the paint brush,
# picked on the palette, is pressed on the red block and dragged to its middle, and then, by ROAD:
#   close          with the button still held, Ctrl+T (Close Current Window);
#   exit           with the button still held, File > Exit (Alt+F, x);
#   release-close  the release and Ctrl+T in one xdotool command, as one instant;
#   browse         with the button still held, Ctrl+Q (File > Browse To Load Or Slide Show).
# Each time the program asks about the unsaved picture first; No keeps the document with the stroke
# on the screen (and opens no file browser). The button still held then moves on across the yellow block and goes up: nothing
# more is drawn. Ctrl+U (Undo) takes the stroke off the picture and Ctrl+R (Redo) brings it back,
# so it was in the picture and in its undo; File > Exit then asks again and Yes ends the program.
# The keys sent while the button is held never clear the modifiers (xdotool's --clearmodifiers lets
# the button go first).
# Usage: StrokeHeldLeave_xvfb.sh PATH-TO-quillora ROAD [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With a folder, the screen at the question and after No are kept there.
set -u

program=${1:?usage: $0 path-to-quillora close|exit|release-close|browse [shots-folder]}
road=${2:?usage: $0 path-to-quillora close|exit|release-close|browse [shots-folder]}
shots=${3:-}
case "$road" in
close | exit | release-close | browse) ;;
*)
    echo "unknown road: $road"
    exit 2
    ;;
esac
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session

stroke="255 128 128" # the first colour, which the paint brush paints with
start_with_photo "$work/photo.png"
pick_tool 1 1 # the paint brush
focus_window "$main" || fail "the main window does not take the keyboard"

# The press on the red block and the drag to its middle, a move at a time; the stroke is on the
# screen before the road goes on.
xdotool mousemove --sync $((x0 + 20)) $((y0 + 40)) mousedown 1
for x in 30 40 50 60 70 80; do
    xdotool mousemove --sync $((x0 + x)) $((y0 + 40))
done
wait_pixel $((x0 + 50)) $((y0 + 40)) "$stroke" || fail "the stroke is not on the screen while drawn: $seen"

mark_windows
case "$road" in
close) xdotool key ctrl+t ;;
exit)
    xdotool key alt+f
    wait_menu || fail "the File menu did not open with the button held"
    xdotool key x
    ;;
release-close) xdotool mouseup 1 key ctrl+t ;;
browse) xdotool key ctrl+q ;;
esac
question=$(wait_question) ||
    fail "no question came on $road during the stroke (the document $(only_main && echo closed || echo "shows something else"))"
wait_screen_still || fail "the screen does not keep still with the question"
[ -n "$shots" ] && cp "$work/shot.png" "$shots/$road-question.png"
xdotool key n
wait_window_gone "$question" || fail "the question stays open after No"
if [ "$road" = browse ]; then
    wait_screen_still || fail "the screen does not keep still after No"
    only_main || fail "after No a window opened beside the document (the file browser?)"
fi

# The document stays, with its stroke.
wait_pixel $((x0 + 50)) $((y0 + 40)) "$stroke" || fail "after No the stroke is gone from the screen: $seen"
wait_pixel $((x0 + 60)) $((y0 + 15)) "255 0 0" || fail "after No the red block is not shown: $seen"
# The button, still held, moves across the yellow block and goes up: the brush draws nothing more.
if [ "$road" != release-close ]; then
    for x in 140 160 180 200 220; do
        xdotool mousemove --sync $((x0 + x)) $((y0 + 120))
    done
    xdotool mouseup 1
fi
wait_screen_still || fail "the screen does not keep still after No"
[ -n "$shots" ] && cp "$work/shot.png" "$shots/$road-after-no.png"
for x in 140 160 180 200 220; do
    got=$(pixel $((x0 + x)) $((y0 + 120)))
    near "$got" "255 255 0" 40 || fail "the held button drew on the yellow block at $((x0 + x)),$((y0 + 120)): $got"
done
got=$(pixel $((x0 + 50)) $((y0 + 40)))
near "$got" "$stroke" 40 || fail "the stroke went after the release: $got"

# The stroke is the picture's one undo step: Undo takes it off, Redo puts it back.
focus_window "$main" || fail "the main window does not take the keyboard after No"
xdotool key --clearmodifiers ctrl+u
wait_pixel $((x0 + 50)) $((y0 + 40)) "255 0 0" || fail "Undo left the stroke on the red block: $seen"
xdotool key --clearmodifiers ctrl+r
wait_pixel $((x0 + 50)) $((y0 + 40)) "$stroke" || fail "Redo did not bring the stroke back: $seen"

exit_changed
echo "the stroke held through $road was asked about and kept"
