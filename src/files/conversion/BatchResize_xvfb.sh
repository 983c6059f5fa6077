#!/usr/bin/env bash
# Starts the real program on a private X display and resizes the photos of the user's pictures folder to half their
# size as a user does: Resize > Streamline Image Size > Batch Resize by the keyboard; 50 chosen in
# the percentage box by the keyboard and Set pressed (the sizes of the previewed photo); Proceed, Yes.
# The outputs carry the size suffix, lie in the destination (the pictures folder, where the window
# starts) and measure the new size with the photo centred on white.
# Usage: BatchResize_xvfb.sh PATH-TO-quillora [WINDOW.png [REPORT.png]]. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora [window.png [report.png]]}
keep_window=${2:-}
keep_report=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify
start_private_session
app_err="$work/app.err"

# The user's pictures folder is where the window starts browsing: it holds the fixtures.
prog="$work/pictures"
pictures_folder "$prog"
convert -seed 5 -size 200x100 plasma:fractal -quality 92 "$prog/holiday.jpg" &&
    convert -size 200x100 gradient:red-blue -quality 92 "$prog/sunset.JPG" || fail "no fixtures"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# Resize > Streamline Image Size > Batch Resize.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+z
wait_menu || fail "the menu of alt+z did not open"
xdotool key u
wait_submenu || fail "the Streamline Image Size menu did not open"
xdotool key b
win=$(wait_dialog 'Batch Resize (Upto 32-BPP)')
[ -n "$win" ] || fail "the resize window did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y

# The percentage box (in the size frame at 10, 340: the box at 10, 84, 80 x 24): Home, then 5 picks
# "50"; then Set (100, 82, 60 x 28).
click_at $((wx + 60)) $((wy + 436))
wait_menu || fail "the list did not open"
xdotool key Escape
wait_menu_closed || fail "the list did not close"
xdotool key Home 5
click_at $((wx + 140)) $((wy + 436))
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/window.png"
[ -n "$keep_window" ] && cp "$work/window.png" "$keep_window"

# Proceed (580, 460, 80 x 30), Yes to the question.
mark_windows
click_at $((wx + 620)) $((wy + 475))
answer_question Return "before the resize"
_outputs_written() {
    outs=$(find "$prog" -name '*_100x50.*' 2>/dev/null | sort)
    [ "$(echo "$outs" | grep -c .)" -ge 2 ]
}
wait_until _outputs_written
report=$(wait_question) || fail "no report after the resize"
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/report.png"
[ -n "$keep_report" ] && cp "$work/report.png" "$keep_report"
[ "$(echo "$outs" | grep -c .)" = 2 ] || fail "the outputs did not come: $outs"
echo "$outs" | grep -q '/holiday_100x50\.jpg$' || fail "no holiday_100x50.jpg: $outs"
echo "$outs" | grep -q '/sunset_100x50\.JPG$' || fail "no sunset_100x50.JPG (the extension as written): $outs"
for f in $outs; do
    got=$(identify -format '%m %w %h' "$f")
    [ "$got" = "JPEG 100 50" ] || fail "$f: identify says '$got'"
done
xdotool key Return
wait_window_gone "$report" || fail "the report stays open"

# Exit (670, 460, 80 x 30); then File > Exit.
click_at $((wx + 710)) $((wy + 475))
wait_window_gone "$win"
xdotool search --onlyvisible --name '^Batch Resize' >/dev/null 2>&1 && fail "the resize window is still open"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
