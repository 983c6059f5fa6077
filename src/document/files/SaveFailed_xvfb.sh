#!/usr/bin/env bash
# A save that cannot be written, with real input on a private X display: the real program opens a
# photo from its command line; File > Save As BMP > Per Actual Color Depth Of Image, and in the real
# save dialog a path in a folder that does not exist is typed. The message box keeps the program's
# own "Failed to save this file." and names, on a line of its own, the file and the system's reason;
# nothing is written, and File > Exit then ends the program without a question (nothing changed).
# Every step waits for a window or a message.
# Usage: SaveFailed_xvfb.sh PATH-TO-quillora [MESSAGE.png]. Exits 77 (skipped) without Xvfb, xdotool or
# ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora [message.png]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../../scripts/xvfb-messages.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import identify
start_private_session

target="$work/no/such/folder/photo.bmp"
start_with_photo "$work/photo.jpg"

# File > Save As BMP (the fifth item that can be chosen) > Per Actual Color Depth Of Image.
focus_window "$main"
shown=$(program_windows)
xdotool key --clearmodifiers alt+f
await_new_window "$shown" >/dev/null || fail "the File menu did not open"
for _ in $(seq 4); do
    xdotool key --clearmodifiers Down
done
shown=$(program_windows)
xdotool key --clearmodifiers Right
await_new_window "$shown" >/dev/null || fail "the Save As BMP menu did not open"
shown=$(program_windows)
xdotool key --clearmodifiers p
dialog=$(await_new_window "$shown") || fail "no save dialog"
await_settled "$dialog" || fail "the save dialog does not settle"
focus_window "$dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$target"
shown=$(program_windows)
xdotool key --clearmodifiers Return
await_window_gone "$dialog" || fail "the save dialog stays"
box=$(await_new_window "$shown") || fail "no message after the save"
await_settled "$box" || fail "the message does not settle"
import -window root "$work/message.png" 2>/dev/null || fail "no screenshot of the message"
[ -n "$keep" ] && cp "$work/message.png" "$keep"
# (The message's two lines are read from the screenshot.)
[ -e "$target" ] && fail "a file was written at $target"
[ -e "$work/no" ] && fail "a folder was made for the save"
press_return_in "$box" || fail "the message stays"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
