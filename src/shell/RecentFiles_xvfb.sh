#!/usr/bin/env bash
# A recent file whose name holds characters beyond the classic code page survives a restart, in the
# real program on a private X display: the photo "ü photo ☃.png" named on the command line opens;
# File > Exit; the settings file holds its path as UTF-8; a second start lists it in the File
# menu, and choosing it there (its number) opens the photo again, with no message; File > Exit.
# Usage: RecentFiles_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or
# ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"
shots=${QUILLORA_ROAD_SHOTS:-} # where the File menu's picture is kept, when set
export LANG=C.UTF-8 LC_ALL=C.UTF-8

pics="$HOME/Pictures"
pictures_folder "$pics"
photo="$pics/ü photo ☃.png"
make_photo "$photo"
ini="$HOME/.local/share/Brackwell/Quillora.ini"

_listed() { grep -qxF "1.=$photo" "$ini" 2>/dev/null; }

# 1. The photo opens from the command line and goes to the top of the recent files.
"$program" "$photo" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
wait_red_block >/dev/null || fail "\"$photo\" named on the command line is not shown"
wait_until _listed || fail "the settings file does not hold the photo's path as it is: $(grep -a '^1\.=' "$ini")"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"

# 2. A second start: the File menu lists the photo first, and its number opens it.
"$program" >"$work/app2.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window at the second start"
open_menu "$main" f || fail "the File menu did not open"
wait_screen_still || fail "the screen does not stand still with the File menu open"
keep recent-files-menu.png
xdotool key 1
wait_red_block >/dev/null || fail "the first recent file of the File menu did not open the photo"
no_message || fail "a message came when the recent file was chosen"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
