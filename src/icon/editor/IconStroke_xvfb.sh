#!/usr/bin/env bash
# Starts the real program on a private X display and draws quick strokes in the icon editor as a
# hand does: Icon Editor > Open ICO/CUR (Ctrl+I) opens a 32 x 32 icon made by icotool, F2 chooses
# the pencil, and a press, two long jumps of the pointer (one motion each, many cells apart) and a
# release draw an L across the transparent quarter; the eraser (F3) then crosses the red quarter
# diagonally in one jump. Then a quick pencil stroke and a quick line, each a press, two motions
# and the release sent within a millisecond, reach their last cells, and a quick V and a quick L of
# the pencil, sent the same way, keep their corners. File > Save As by its key
# (Ctrl+T), the File menu never opened, saves through the real dialog, and icotool reads every cell
# of the strokes back: the pencil's lines, the eraser's and the line are continuous and whole, and
# the cells beside them unchanged (for the V and the L also the cells of a straight stroke from the
# press to the release).
# Usage: IconStroke_xvfb.sh PATH-TO-quillora [STROKE.png]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or icotool. With the second argument the screen after the strokes is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [stroke.png]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
# The window manager lets the presses through at once: a quick stroke's motions come within the
# millisecond after its press, while the window manager's grab of the press would still hold them.
wm_presses_through=1
start_private_session
trap cleanup EXIT

saved="$work/stroke.ico"

start_with_quarters
canvas_red_quarter
cell() { echo $((cx + $1 * 12 + 6)) $((cy + $2 * 12 + 6)); }
# stroke TOOL-KEY RGB COL ROW [COL ROW]...: the tool chosen by its key, a press on the first cell,
# one motion to each further cell, the release there. Motions that wait in the program's queue are
# taken as one (the last place only): each leg's middle cell must show the tool's colour RGB before
# the next motion goes.
stroke() {
    local rgb=$2 col row
    editor_keys "$1"
    shift 2
    xdotool mousemove --sync $(cell "$1" "$2")
    xdotool mousedown 1
    col=$1 row=$2
    shift 2
    while [ $# -ge 2 ]; do
        xdotool mousemove --sync $(cell "$1" "$2")
        wait_pixel $(cell $(((col + $1) / 2)) $(((row + $2) / 2))) "$rgb" 10 ||
            fail "the stroke from ($col, $row) to ($1, $2) did not reach its middle: $seen"
        col=$1 row=$2
        shift 2
    done
    xdotool mouseup 1
}

# The pencil: from cell (17, 18) to (30, 18) in one motion, then down to (30, 29) in another.
stroke F2 "255 0 0" 17 18 30 18 30 29
wait_pixel $(cell 24 18) "255 0 0" 10 || fail "the pencil left a gap on the canvas at (24, 18): $seen"
wait_pixel $(cell 30 24) "255 0 0" 10 || fail "the pencil left a gap on the canvas at (30, 24): $seen"

# The eraser: across the red quarter from (1, 1) to (14, 14) in one motion.
stroke F3 "192 192 192" 1 1 14 14
wait_pixel $(cell 7 7) "192 192 192" 10 || fail "the eraser left a gap on the canvas at (7, 7): $seen"

# quick TOOL-KEY COL ROW COL ROW COL ROW: the pointer brought to the first cell and pressed there,
# a motion to each of the others and the release, all in one command (within a millisecond, as a
# quick hand gives them): the program finds them waiting together in its queue, and the toolkit
# takes the press's own place from the press (the motion before it is passed over for the later
# ones), so that it reports a move of its own as it delivers the press.
quick() {
    editor_keys "$1"
    xdotool mousemove $(cell "$2" "$3") mousedown 1 mousemove $(cell "$4" "$5") mousemove $(cell "$6" "$7") mouseup 1
}
# The pencil along row 20 of the blue quarter, and the line tool (F7) down the green quarter's
# diagonal: each reaches its last cell.
quick F2 1 20 7 20 13 20
wait_pixel $(cell 13 20) "255 0 0" 10 || fail "the quick pencil stroke lost its end at (13, 20): $seen"
quick F7 17 2 23 8 29 14
wait_pixel $(cell 29 14) "255 0 0" 10 || fail "the quick line lost its end at (29, 14): $seen"
# A quick pencil stroke that turns keeps its corner: a V in the transparent quarter, down from
# (17, 21) to (22, 26) and up to (27, 21), and an L in the blue quarter, down from (2, 22) to
# (2, 30) and right to (13, 30). The window system reports the motions together; a program that
# took only the last would draw a straight row and a diagonal from the press to the release.
quick F2 17 21 22 26 27 21
wait_pixel $(cell 22 26) "255 0 0" 10 || fail "the quick V lost its corner at (22, 26): $seen"
quick F2 2 22 2 30 13 30
wait_pixel $(cell 2 30) "255 0 0" 10 || fail "the quick L lost its corner at (2, 30): $seen"
shoot
[ -n "$keep" ] && cp "$work/shot.png" "$keep"

# File > Save As by its key: the File menu has never been opened.
editor_keys ctrl+t
answer_file_dialog "Save" "$saved"
wait_file "$saved" || fail "Ctrl+T saved nothing before the File menu was opened"
icotool -x -o "$work/back.png" "$saved" || fail "icotool could not extract the saved icon"
# Every pixel as "R G B A", one line a pixel, row by row.
convert "$work/back.png" -depth 8 txt:- | sed -n 's/^\([0-9]*\),\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3 \4 \5 \6/p' \
    >"$work/pixels.txt"
px() { awk -v x="$1" -v y="$2" '$1 == x && $2 == y { print $3, $4, $5, $6 }' "$work/pixels.txt"; }
gaps=""
for x in $(seq 17 30); do [ "$(px "$x" 18)" = "255 0 0 255" ] || gaps="$gaps ($x,18)"; done
for y in $(seq 18 29); do [ "$(px 30 "$y")" = "255 0 0 255" ] || gaps="$gaps (30,$y)"; done
for k in $(seq 1 14); do [ "$(px "$k" "$k" | cut -d' ' -f4)" = 0 ] || gaps="$gaps erased($k,$k)"; done
for x in $(seq 1 13); do [ "$(px "$x" 20)" = "255 0 0 255" ] || gaps="$gaps quick($x,20)"; done
for k in $(seq 0 12); do [ "$(px $((17 + k)) $((2 + k)))" = "255 0 0 255" ] || gaps="$gaps line($((17 + k)),$((2 + k)))"; done
[ -z "$gaps" ] || fail "the saved strokes have gaps at:$gaps"
[ "$(px 14 20)" = "0 0 255 255" ] || fail "the quick stroke went past its end: (14, 20) is $(px 14 20)"
[ "$(px 17 19 | cut -d' ' -f4)" = 0 ] || fail "the pencil painted beside its line: (17, 19) is $(px 17 19)"
[ "$(px 2 1)" = "255 0 0 255" ] || fail "the eraser took a cell beside its line: (2, 1) is $(px 2 1)"
[ "$(px 20 2)" = "0 255 0 255" ] || fail "the green quarter changed: $(px 20 2)"
# The V and the L: every cell of their legs, the corner among them, and the cells a straight stroke
# from the press to the release would have taken unchanged.
turns=""
for k in $(seq 0 5); do
    [ "$(px $((17 + k)) $((21 + k)))" = "255 0 0 255" ] || turns="$turns V($((17 + k)),$((21 + k)))"
    [ "$(px $((22 + k)) $((26 - k)))" = "255 0 0 255" ] || turns="$turns V($((22 + k)),$((26 - k)))"
done
for y in $(seq 22 30); do [ "$(px 2 "$y")" = "255 0 0 255" ] || turns="$turns L(2,$y)"; done
for x in $(seq 2 13); do [ "$(px "$x" 30)" = "255 0 0 255" ] || turns="$turns L($x,30)"; done
[ -z "$turns" ] || fail "the quick strokes that turn lost cells of their legs at:$turns"
for c in 20,21 22,21 24,21 22,25 22,27; do
    [ "$(px "${c%,*}" "${c#*,}" | cut -d' ' -f4)" = 0 ] || fail "the quick V painted off its legs: ($c) is $(px "${c%,*}" "${c#*,}")"
done
for c in 5,24 7,26 10,28 3,29 1,30 2,31; do
    [ "$(px "${c%,*}" "${c#*,}")" = "0 0 255 255" ] || fail "the quick L painted off its legs: ($c) is $(px "${c%,*}" "${c#*,}")"
done
echo "strokes continuous in $saved"
