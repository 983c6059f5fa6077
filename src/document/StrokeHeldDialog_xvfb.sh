#!/usr/bin/env bash
# A paint stroke that is still being drawn when a File command that keeps the picture opens its
# window, in the real program on a private X display (the multi-document mode, where New and Open
# bring their picture in a window of its own), on a photo opened from its command line with no
# change yet: the paint brush, picked on the palette, is pressed on the red block and dragged to its
# middle, and with the button still held, by ROAD:
#   open  Ctrl+O (File > Open): the open dialog comes;
#   new   Ctrl+N (File > New): the size window of the new picture comes.
# Escape closes that window; the button still held then moves on across the yellow block and goes
# up. The stroke stays on the picture as its release would have left it, and nothing more is drawn.
# One Ctrl+U (Undo) takes the whole stroke off and one Ctrl+R (Redo) brings it back: it was one undo
# step. Ctrl+T (Close Current Window) then asks about the changed picture; Yes closes it, and File >
# Exit ends the program without a further question. The keys sent while the button is held never
# clear the modifiers (xdotool's --clearmodifiers lets the button go first).
# Usage: StrokeHeldDialog_xvfb.sh PATH-TO-quillora ROAD [SHOTS-FOLDER]. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick. With a folder, the screen with the window and after the release are
# kept there.
set -u

usage="usage: $0 path-to-quillora open|new [shots-folder]"
program=${1:?$usage}
road=${2:?$usage}
shots=${3:-}
case "$road" in
open) key=ctrl+o title=Open ;;
new) key=ctrl+n title=New ;;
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
# Points along the stroke (x from the photo's left, at y 40) and on the yellow block (at y 120).
along="30 50 70"
across="140 160 180 200 220"

# True when each point along the stroke shows COLOUR ($work/shot.png taken now); the point that
# does not is in $at, its colour in $seen.
_stroke_is() {
    local x
    shoot || return 1
    for x in $along; do
        at="$((x0 + x)),$((y0 + 40))"
        seen=$(pixel $((x0 + x)) $((y0 + 40)))
        near "$seen" "$1" 40 || return 1
    done
}
# Fails unless the yellow block is untouched where the held button went ($work/shot.png as taken).
yellow_untouched() {
    local x got
    for x in $across; do
        got=$(pixel $((x0 + x)) $((y0 + 120)))
        near "$got" "255 255 0" 40 || fail "$1: the held button drew on the yellow block at $((x0 + x)),$((y0 + 120)): $got"
    done
}

start_with_photo "$work/photo.png"
pick_tool 1 1 # the paint brush
focus_window "$main" || fail "the main window does not take the keyboard"

# The press on the red block and the drag to its middle, a move at a time; the stroke is on the
# screen before the road goes on.
xdotool mousemove --sync $((x0 + 20)) $((y0 + 40)) mousedown 1
for x in 30 40 50 60 70 80; do
    xdotool mousemove --sync $((x0 + x)) $((y0 + 40))
done
wait_until _stroke_is "$stroke" || fail "the stroke is not on the screen while drawn: $seen at $at"

# The command's window comes with the button held; Escape closes it.
mark_windows
xdotool key "$key"
dialog=$(wait_new_window) || fail "no window came on $key with the button held"
name=$(command xdotool getwindowname "$dialog" 2>/dev/null)
[ "$name" = "$title" ] || fail "$key with the button held showed \"$name\", not the window \"$title\""
wait_screen_still || fail "the screen does not keep still with the window \"$title\""
keep "$road-window.png"
xdotool key Escape
wait_window_gone "$dialog" || fail "the window \"$title\" stays open after Escape"

# The button, still held, moves across the yellow block and goes up.
for x in $across; do
    xdotool mousemove --sync $((x0 + x)) $((y0 + 120))
done
xdotool mouseup 1
wait_screen_still || fail "the screen does not keep still after the release"
keep "$road-after-release.png"
only_main || fail "a window stays open beside the main window after Escape and the release"
_stroke_is "$stroke" || fail "after $key, Escape and the release the stroke is gone from the picture: $seen at $at"
yellow_untouched "after the release"

# The stroke is one undo step: one Undo takes all of it off, one Redo puts all of it back.
focus_window "$main" || fail "the main window does not take the keyboard after the release"
xdotool key --clearmodifiers ctrl+u
wait_until _stroke_is "255 0 0" || fail "one Undo did not take the whole stroke off: $seen at $at"
xdotool key --clearmodifiers ctrl+r
wait_until _stroke_is "$stroke" || fail "one Redo did not bring the whole stroke back: $seen at $at"
yellow_untouched "after Redo"

# The picture is changed: Ctrl+T asks first; Yes closes it, and nothing else is left to ask about.
mark_windows
xdotool key --clearmodifiers ctrl+t
answer_question Return "about the changed picture on Ctrl+T"
_photo_gone() { ! _block_of '#ff0000' >/dev/null; }
wait_until _photo_gone || fail "Yes to the question on Ctrl+T did not close the document"
exit_unchanged
echo "the stroke held through $key and Escape was kept as one undo step"
