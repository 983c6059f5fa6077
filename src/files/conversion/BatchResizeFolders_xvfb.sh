#!/usr/bin/env bash
# Starts the real program on a private X display for a user whose pictures folder is ~/Pictures (no
# XDG setting) and runs Batch Resize twice as a user does, with real keys and clicks:
#  1. with the "Save to folder" the window starts with: Proceed, Yes. The resized photos lie in
#     ~/Pictures beside their sources, where the user finds them, and nothing lies in the program's
#     private runtime folder.
#  2. with "/sys/" typed into "Save to folder" (a folder no one may write): Proceed, Yes. The report
#     keeps its text and names the first output and the system's reason on a line of its own.
# Every step waits for what it needs: a window shown, a message box, a file written.
# Usage: BatchResizeFolders_xvfb.sh PATH-TO-quillora [WINDOW.png [FAILED.png]]. Exits 77 (skipped)
# without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora [window.png [failed.png]]}
keep_window=${2:-}
keep_failed=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../../scripts/xvfb-messages.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify
start_private_session

pictures="$HOME/Pictures"
mkdir -p "$pictures"
convert -seed 5 -size 200x100 plasma:fractal -quality 92 "$pictures/holiday.jpg" &&
    convert -size 160x120 gradient:red-blue -quality 92 "$pictures/sunset.jpg" || fail "no fixtures"

# Presses Proceed and answers Yes to the question; prints the report box that follows.
proceed() {
    local before question report
    before=$(program_windows)
    click_at $((wx + 620)) $((wy + 475))
    question=$(await_new_window "$before") || fail "no question after Proceed"
    await_settled "$question" || fail "the question does not settle"
    press_return_in "$question" || fail "the question stays"
    report=$(await_new_window "$before") || fail "no report after the run"
    echo "$report"
}

"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
await_settled "$main" || fail "the main window does not settle"

# Resize > Streamline Image Size > Batch Resize, each menu waited for.
focus_window "$main"
shown=$(program_windows)
xdotool key --clearmodifiers alt+z
await_new_window "$shown" >/dev/null || fail "the Resize menu did not open"
shown=$(program_windows)
xdotool key u
await_new_window "$shown" >/dev/null || fail "the Streamline Image Size menu did not open"
xdotool key b
win=$(wait_for_window 'Batch Resize (Upto 32-BPP)') || fail "the resize window did not open"
await_settled "$win" || fail "the resize window does not settle"
wx=$X wy=$Y
import -window root "$work/window.png" 2>/dev/null || fail "no screenshot of the window"
[ -n "$keep_window" ] && cp "$work/window.png" "$keep_window"

# 1. The folder the window starts with.
report=$(proceed)
_two_outputs() { outs=$(find "$pictures" -name '*_640x480.*' | sort); [ "$(echo "$outs" | grep -c .)" -ge 2 ]; }
wait_until _two_outputs
[ "$outs" = "$(printf '%s\n%s' "$pictures/holiday_640x480.jpg" "$pictures/sunset_640x480.jpg")" ] ||
    fail "the outputs are not in ~/Pictures: '$outs'"
for f in $outs; do
    got=$(identify -format '%m %w %h' "$f")
    [ "$got" = "JPEG 640 480" ] || fail "$f: identify says '$got'"
done
stray=$(find "$work/run" "$HOME" -name '*_640x480.*' -not -path "$pictures/*")
[ -z "$stray" ] || fail "outputs outside the pictures folder: $stray"
press_return_in "$report" || fail "the report stays"

# 2. A typed folder no one may write: the box selected whole and typed over.
click_at $((wx + 310)) $((wy + 474))
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 '/sys/'
report=$(proceed)
await_settled "$report" || fail "the report does not settle"
import -window root "$work/failed.png" 2>/dev/null || fail "no screenshot of the report"
[ -n "$keep_failed" ] && cp "$work/failed.png" "$keep_failed"
# (The report's text, with "/sys/holiday_640x480.jpg: Permission denied" on its last line, is read
# from the screenshot; the first run's outputs are listed and ticked now too and are skipped.)
[ -e /sys/holiday_640x480.jpg ] && fail "a file was written into /sys"
press_return_in "$report" || fail "the report stays"

# Exit (670, 460, 80 x 30); then File > Exit.
click_at $((wx + 710)) $((wy + 475))
await_window_gone "$win" || fail "the resize window is still open"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
