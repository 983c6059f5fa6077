#!/usr/bin/env bash
# A picture saved only as an icon is not saved, in the real program on a private X display: the test
# photo opened from the command line is brightened with F3 and saved through File > Save As Others >
# Save As ICO (Region Or Whole): the icon window's Proceed, a path typed into the save dialog and No
# to "Load the saved file?". The file holds the picture fitted into an icon, so the brightened
# picture is still changed: Ctrl+J (File > Open In Existing Window) asks about it, and No keeps it
# with no open dialog; File > Exit asks too, and No keeps the program with the picture. Then File >
# Save As PNG writes the whole picture, and File > Exit ends the program without a question.
# Usage: SaveAsIconAsks_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With a folder, the screens with the icon window, with each question and
# after each No are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
shots=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import compare
start_private_session
app_err="$work/app.err"

keep_shot() { [ -z "$shots" ] || cp "$work/shot.png" "$shots/$1"; }

start_with_photo "$work/photo.jpg"
focus_window "$main" || fail "the main window does not take the keyboard"
brighten_photo

save_as_others 0 'Save as Icon'
shoot && keep_shot icon-window.png
click_at $((wx + 355)) $((wy + 446)) # Proceed
dialog=$(wait_until _window_matching '^File path$') || fail "Proceed did not show the save dialog"
wait_settled "$dialog" && focus_window "$dialog" || fail "the save dialog does not take the keyboard"
mark_windows
type_over "$work/saved.ico" "$dialog"
answer_question n "about loading the saved icon"
wait_file "$work/saved.ico" || fail "no icon was written"
[ "$(od -An -tx1 -N4 "$work/saved.ico" | tr -d ' ')" = 00000100 ] || fail "the file written is no icon file"
wait_until showing_photo "$work/brightened.png" || fail "the brightened picture is not shown after the icon save"

# ask_no WHAT TAG KEYS...: KEYS on the main window ask about the changed picture (a message of the
# program's title, not the open dialog); No keeps the brightened picture and opens no other window.
ask_no() {
    local what=$1 tag=$2 q name
    shift 2
    focus_window "$main" || fail "the main window does not take the keyboard before $what"
    mark_windows
    "$@"
    q=$(wait_question) || fail "$what after the icon save asked nothing ($(kill -0 "$app_pid" 2>/dev/null &&
        echo "the program runs on" || echo "the program ended"))"
    name=$(command xdotool getwindowname "$q" 2>/dev/null)
    [ "$name" = Quillora ] || fail "$what after the icon save showed the window \"$name\", not the question about the changed picture"
    wait_screen_still || fail "the screen does not keep still with the question of $what"
    keep_shot "$tag-question.png"
    xdotool key --clearmodifiers n
    wait_window_gone "$q" || fail "the question of $what stays open after No"
    wait_until showing_photo "$work/brightened.png" || fail "after No to $what the brightened picture is not shown"
    wait_screen_still || fail "the screen does not keep still after No to $what"
    keep_shot "$tag-after-no.png"
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended after No to $what"
    only_main || fail "after No to $what a window opened beside the main window"
}
ask_no "Ctrl+J (File > Open In Existing Window)" open-existing xdotool key --clearmodifiers ctrl+j
ask_no "File > Exit" exit file_exit "$main"

# The whole picture saved as a PNG counts as saving it: the exit asks nothing.
save_as_png "$work/saved.png"
answer_question n "about loading the saved PNG"
exit_unchanged

echo "passed"
exit 0
