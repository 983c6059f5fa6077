#!/usr/bin/env bash
# Pictures with partial alpha in the real program on a private X display, as a user who
# double-clicks them: a palette PNG whose tRNS chunk holds partial alpha beside a black key colour,
# and a run-length coded 16-bit grey TGA (grey and alpha). Each opens in a document over white, its
# flat bands checked pixel by pixel on the screen, then F8 (Windows > Full Screen View) shows it
# through the shared loader, over white too, and Escape and File > Exit end the program. The pictures
# are written by make_fixtures.py (zlib and struct): a 12-pixel frame and four bands.
# Usage: OpenOverWhite_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or Python. With a folder, the screenshots are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
shots=${2:-}
here=$(dirname "$0")
. "$here/../../../scripts/xvfb-session.sh"
. "$here/../document_xvfb.sh"
. "$here/../../files/browser/browser_xvfb.sh"
require_tools Xvfb xdotool convert import python3
start_private_session
app_err="$work/app.err"
python3 "$here/../../codecs/testdata/reference/make_fixtures.py" road "$work" || fail "no fixtures"

# check_bands X Y WHAT "R G B" x4: the band centres of the picture whose top left is X Y.
check_bands() {
    local x=$1 y=$2 what=$3 i=0 got
    shift 3
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    for dx in 39 93 147 201; do
        i=$((i + 1))
        got=$(pixel $((x + dx)) $((y + 80)))
        near "$got" "$1" 6 || fail "$what: band $i at $((x + dx)),$((y + 80)) is $got, not $1"
        shift
    done
}

# The full-screen viewer's grey band has gone.
_viewer_gone() { ! near "$(shot_pixel 100 600)" "128 128 128" 8; }

# open_and_check FILE FRAME-RGB "band colours" ...: the program started with FILE; the picture's top
# left found by its frame (the palette PNG's red one; the TGA's black frame where the PNG stood), the
# bands checked in the document and in the full-screen viewer; then Escape and File > Exit.
open_and_check() {
    local file=$1 name
    name=$(basename "$file")
    shift
    "$program" "$file" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    main=$(wait_main) || fail "no main window for $name"
    fill_screen
    if [ -z "${x0:-}" ]; then
        read -r bw bh bx by < <(wait_red_block 225 235 145 155) || fail "the red frame of $name is not on the screen"
        x0=$((bx - 4))
        y0=$((by - 4))
    else
        wait_pixel $((x0 + 4)) $((y0 + 4)) "0 0 0" 6 || fail "$name: no black frame at $x0,$y0 ($seen)"
    fi
    check_bands "$x0" "$y0" "$name in the document" "$@"
    keep "document-$name.png"

    # F8: the picture at its own size in the middle of the band from 28 pixels below the top to 22
    # above the bottom of the 1280 x 1024 screen: its top left at 520, 435.
    focus_window "$main" || fail "the window $main does not take the keyboard"
    xdotool key --clearmodifiers F8
    wait_screen_pixel 100 600 "128 128 128" || fail "no full-screen viewer for $name: $seen"
    wait_screen_pixel 640 515 "$3" || fail "the viewer does not show $name: $seen"
    check_bands 520 435 "$name in the full-screen viewer" "$@"
    keep "viewer-$name.png"
    xdotool key --clearmodifiers Escape
    wait_until _viewer_gone || fail "the full-screen viewer stays after Escape"
    file_exit "$main"
    wait_gone || fail "the process is still running after File > Exit"
    [ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
}

x0=""
# Over white: the black key colour white; blue at alpha 128 half over white; green at alpha 20 (25
# or less) the background; black at alpha 191 74 percent.
open_and_check "$work/road-palette.png" "255 255 255" "127 127 255" "255 255 255" "66 66 66"
# Grey 0 at alpha 0 white, grey 60 at alpha 128 half over white, grey 200, grey 0 at alpha 10 white.
open_and_check "$work/road-grey.tga" "255 255 255" "157 157 157" "200 200 200" "255 255 255"
echo "passed"
exit 0
