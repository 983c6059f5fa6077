#!/usr/bin/env bash
# The main toolbar's New and Open on a changed picture in the single-document mode (the settings
# file's [Options] SDIOnly=-1), where the new or opened picture takes the place of the one shown,
# in the real program with real input on a private X display. A photo opened from the command line
# is brightened with F3 (Effects > Brighten > All Colors). Ctrl+O (File > Open) asks about the
# unsaved picture, as the menu does in this mode: No, and that question's look is noted. The
# toolbar's New, then its Open, each ask the same question before anything else; after each No the
# screen shows the brightened picture, pixel for pixel, and no other window (no size window, no open
# dialog). The toolbar's Open again and Yes bring the open dialog; the file typed there, another
# photo, takes the brightened one's place, and File > Exit then ends the program without a question.
# Usage: SingleDocumentToolbar_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick. With a folder, the screen at each question and after it is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
shots=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import compare
start_private_session

data="$HOME/.local/share/Brackwell"
mkdir -p "$data"
chmod 700 "$HOME/.local" "$HOME/.local/share" "$data"
printf '[Options]\nSDIOnly=-1\n' >"$data/Quillora.ini"
convert -size 240x160 xc:'#00ffff' "$work/other.png" || fail "could not make the other photo"

# The client of the question window WIN as the screen shows it now, into FILE.
question_look() {
    local g
    g=$(window_geometry "$1") || return 1
    shoot && convert "$work/shot.png" -crop "$g" +repage "$2" 2>/dev/null
}
# ask_no TAG WHAT COMMAND...: the question that COMMAND (WHAT in messages) asks, answered No: it is
# the question about the unsaved picture (it looks as the menu's did), and the brightened picture
# stays on the screen with no other window (the shots kept as TAG-question.png, TAG-after-no.png).
ask_no() {
    local tag=$1 what=$2 q
    shift 2
    focus_window "$main" || fail "the main window does not take the keyboard before $what"
    mark_windows
    "$@"
    q=$(wait_question) || fail "$what on the changed picture showed no question"
    wait_screen_still || fail "the screen does not keep still with the question of $what"
    keep "$tag-question.png"
    question_look "$q" "$work/asked.png" || fail "the question of $what went before it could be seen"
    [ "$(differing_pixels "$work/asked.png" "$work/leave-question.png" 2%)" = 0 ] ||
        fail "$what showed the window \"$(command xdotool getwindowname "$q" 2>/dev/null)\" ($(window_geometry "$q")), not the question about the unsaved picture"
    xdotool key --clearmodifiers n
    wait_window_gone "$q" || fail "the question of $what stays open after No"
    wait_until showing_photo "$work/brightened.png" || fail "after No to $what the screen does not show the brightened picture"
    wait_screen_still || fail "the screen does not keep still after No to $what"
    keep "$tag-after-no.png"
    only_main || fail "after No to $what a window opened beside the main window"
    showing_photo "$work/brightened.png" || fail "after No to $what the brightened picture went from the screen"
}

start_with_photo "$work/photo.png"
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"
# The toolbar's buttons, 25 pixels wide, centred 37 pixels below the main window's client top.
new_button() { click_at $((MX + 83)) $((MY + 37)); }
open_button() { click_at $((MX + 108)) $((MY + 37)); }

# F3 brightens the picture: each block's centre becomes lighter, and the screen then keeps still.
focus_window "$main" || fail "the main window does not take the keyboard"
brighten_photo

# File > Open asks in this mode: its question is the one about the unsaved picture.
focus_window "$main" || fail "the main window does not take the keyboard"
mark_windows
xdotool key --clearmodifiers ctrl+o
question=$(wait_question) || fail "Ctrl+O (File > Open) in the single-document mode asked nothing (is SDIOnly=-1 read?)"
wait_screen_still || fail "the screen does not keep still with the question of Ctrl+O"
keep menu-open-question.png
question_look "$question" "$work/leave-question.png" || fail "the question of Ctrl+O went before it could be seen"
xdotool key --clearmodifiers n
wait_window_gone "$question" || fail "the question of Ctrl+O stays open after No"
wait_until showing_photo "$work/brightened.png" || fail "after No to Ctrl+O the screen does not show the brightened picture"
only_main || fail "after No to Ctrl+O a window opened beside the main window"

ask_no toolbar-new "the toolbar's New" new_button
ask_no toolbar-open "the toolbar's Open" open_button

# The toolbar's Open, Yes: the open dialog comes, and the file typed there takes the picture's place.
focus_window "$main" || fail "the main window does not take the keyboard"
mark_windows
open_button
answer_question Return "on the toolbar's Open"
dialog=$(wait_new_window) || fail "Yes to the toolbar's Open brought no open dialog"
name=$(command xdotool getwindowname "$dialog" 2>/dev/null)
[ "$name" = Open ] || fail "Yes to the toolbar's Open brought \"$name\", not the open dialog"
type_over "$work/other.png" "$dialog"
wait_window_gone "$dialog" || fail "the open dialog stays open after the other photo's name"
convert -size 240x160 xc:'#00ffff' "$work/other-shown.png"
wait_until showing_photo "$work/other-shown.png" || fail "the other photo did not take the brightened picture's place"
wait_screen_still || fail "the screen does not keep still after the other photo's load"
keep after-open.png
_block_of '#ff1010' >/dev/null && fail "the brightened picture is still on the screen beside the other photo"
exit_unchanged
echo "passed"
exit 0
