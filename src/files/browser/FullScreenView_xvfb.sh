#!/usr/bin/env bash
# The full-screen viewer of a document with real input on a private X display. The real program
# opens a-red.png of a fixture folder (a-red.png, b-green.png, bb-broken.png, c-blue.png and
# notes.bmp, of one colour each but the broken one); F8 (Windows > Full Screen View) shows it over
# the whole screen, the Load button disabled; the Next button steps to b-green.png, which enables
# Load; Next again meets bb-broken.png: the viewer's question whether to try the next file stands
# in front of the viewer (last in the window manager's stacking, its face on the screen), and
# Return goes on to c-blue.png; Load to canvas, answered Yes, closes the viewer and opens c-blue.png
# in the document.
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
printf '\211PNG\r\n\032\n broken' >"$pics/bb-broken.png"
make_solid "$pics/notes.bmp" '#ffff00' # another kind: not among the steps

"$program" "$pics/a-red.png" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
fill_screen
wait_box '#ff0000' 200 260 >/dev/null || fail "the document does not show a-red.png"

# ---- F8: the document's picture over the whole screen ----------------------------------------------
focus_window "$main" || fail "the window $main does not take the keyboard"
mark_windows
xdotool key --clearmodifiers F8
viewer=$(wait_new_window) || fail "F8 opened no window with the keyboard"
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

# ---- Next onto a broken file: the question in front of the viewer, Return goes on ----------------
mark_windows
click_at $((1110 + 14)) 12 # Next
question=$(wait_new_window) || fail "no question after Next onto the broken file"
# The window manager stacks the question above the viewer.
wait_until stacked_above "$question" "$viewer" ||
    fail "the question is stacked under the viewer: $(xprop -root _NET_CLIENT_LIST_STACKING)"
# And it is what the screen shows there: the middle of its client is not the viewer's grey.
eval "$(xdotool getwindowgeometry --shell "$question")"
qx=$((X + WIDTH / 2)) qy=$((Y + HEIGHT - 12))
_question_face() { ! near "$(shot_pixel "$qx" "$qy")" "128 128 128" 8; }
wait_until _question_face || fail "the question's face is not on the screen at $qx,$qy"
keep broken-question.png
xdotool key --clearmodifiers Return
wait_window_gone "$question" || fail "Return did not close the question"
wait_screen_pixel 640 515 "0 0 255" || fail "Yes to the question does not go on to c-blue.png: $seen"
keep viewer-blue.png

# ---- Load to canvas and exit? Yes --------------------------------------------------------------------
mark_windows
click_at 14 12
question=$(wait_new_window) || fail "Load to canvas asked nothing"
import -window root "$work/shot.png" 2>/dev/null
keep question.png
xdotool key --clearmodifiers alt+y
wait_window_gone "$question" || fail "Yes did not close the question"
wait_window_gone "$viewer" || fail "Yes to Load to canvas did not close the viewer"
read -r w h _ _ < <(wait_box '#0000ff' 200 260) || fail "the document does not show c-blue.png after Load"
colour_box '#ff0000' >/dev/null && fail "a-red.png is still on the screen after Load"
keep loaded.png
echo "viewer: red, Next green, Next broken: question in front, Return: blue, Load: the document shows blue"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
