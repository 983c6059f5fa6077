#!/usr/bin/env bash
# The full-screen viewer of a document with real input on a private X display. The real program
# opens a-red.png of a fixture folder (a-red.png, b-green.png, c-blue.png and notes.bmp, of one
# colour each); F8 (Windows > Full Screen View) shows it over the whole screen, the Load button
# disabled; the Next button steps to b-green.png, which enables Load; Load to canvas, answered Yes,
# closes the viewer and opens b-green.png in the document.
# Usage: FullScreenView_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With a folder, the screenshots are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
shots=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/browser_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

pics="$work/pics"
mkdir -p "$pics"
make_solid "$pics/a-red.png" '#ff0000'
make_solid "$pics/b-green.png" '#00c000'
make_solid "$pics/c-blue.png" '#0000ff'
make_solid "$pics/notes.bmp" '#ffff00' # another kind: not among the steps

"$program" "$pics/a-red.png" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
fill_screen
wait_box '#ff0000' 200 260 >/dev/null || fail "the document does not show a-red.png"

# ---- F8: the document's picture over the whole screen ----------------------------------------------
xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
sleep 0.3
xdotool key --clearmodifiers F8
# The picture (240 x 160, at its own size) in the middle of the band from 28 pixels below the top to
# 22 above the bottom: its centre at 640, 515; the grey of the viewer around it.
wait_screen_pixel 100 600 "128 128 128" || fail "no full-screen viewer: $seen"
wait_screen_pixel 640 515 "255 0 0" || fail "the viewer does not show a-red.png: $seen"
keep viewer-red.png
# The button row: Load (25 pixels at the left, disabled for the document's own file, its face
# paler); Next 28 pixels wide, sixth from the right.
load_face() { convert "$work/shot.png" -crop 21x19+4+3 +repage -colorspace gray -format '%[fx:int(1000*mean)]' info:; }
disabled=$(load_face)
click_at 14 12
near "$(shot_pixel 640 515)" "255 0 0" 40 || fail "the disabled Load button closed the viewer"
click_at $((1110 + 14)) 12 # Next
wait_screen_pixel 640 515 "0 192 0" || fail "Next does not show b-green.png: $seen"
keep viewer-green.png
enabled=$(load_face)
[ "$enabled" -lt $((disabled - 5)) ] || fail "Load is not enabled after the step to another file ($disabled, $enabled)"

# ---- Load to canvas and exit? Yes --------------------------------------------------------------------
click_at 14 12
sleep 0.8
import -window root "$work/shot.png" 2>/dev/null
keep question.png
xdotool key --clearmodifiers alt+y
for _ in $(seq 20); do
    near "$(shot_pixel 100 600)" "128 128 128" 8 || break
    sleep 0.2
done
read -r w h _ _ < <(wait_box '#00c000' 200 260) || fail "the document does not show b-green.png after Load"
colour_box '#ff0000' >/dev/null && fail "a-red.png is still on the screen after Load"
keep loaded.png
echo "viewer: red, Next green, Load: the document shows green"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
