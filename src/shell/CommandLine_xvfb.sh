#!/usr/bin/env bash
# A photo named on the command line by a relative path, as a user types it in a terminal, in the
# real program on a private X display: `cd ~/Pictures && quillora photo.jpg` opens the photo (no
# message about its extension); the document closed (Ctrl+T), a second start in the same way hands
# the photo over to the running program, whose own current folder is another one, and it opens
# again; so does a second start from the home folder with "Pictures/photo.jpg"; File > Exit ends.
# Usage: CommandLine_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or
# ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

pics="$HOME/Pictures"
pictures_folder "$pics"
make_photo "$pics/photo.jpg"

_no_photo() {
    local bw bh bx by
    read -r bw bh bx by < <(red_block)
    [ "${bw:-0}" -lt 60 ]
}

# 1. The first start, in the pictures folder, with the photo's name only.
(cd "$pics" && exec "$program" photo.jpg) >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
wait_red_block >/dev/null || fail "the first start with \"photo.jpg\" in $pics does not show the photo"
no_message || fail "a message came with the photo named by a relative path"

# 2. Second starts hand a relative path over: the running program opens the same photo.
hand_over_from() { # FOLDER NAME
    focus_window "$main" || fail "the window $main does not take the keyboard"
    xdotool key --clearmodifiers ctrl+t
    wait_until _no_photo || fail "the document window did not close"
    (cd "$1" && exec "$program" "$2") >"$work/second.out" 2>"$work/second.err" ||
        fail "the second start failed: $(cat "$work/second.err")"
    wait_red_block >/dev/null || fail "\"$2\" handed over from $1 is not shown"
    no_message || fail "a message came with \"$2\" handed over from $1"
}
hand_over_from "$pics" photo.jpg
hand_over_from "$HOME" Pictures/photo.jpg

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
