#!/usr/bin/env bash
# Ctrl+Q (File > Browse At Fit-In View Mode) on a changed picture in the real program with real
# input on a private X display. The question about the unsaved picture comes first: No leaves the
# main window as it was (paint mode: the tool palette still there; no browser) and the stroke on the
# picture;
# Ctrl+Q again and Yes switch the main window to view mode (the palette gone) and open the browser
# (screenshots). File > Exit then ends the program after its question.
# Usage: BrowseQuestion_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With a folder, the screenshots are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
shots=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import compare
start_private_session
app_err="$work/app.err"

# The program's file browser, when one is shown (its caption counts its files).
browser_window() { command xdotool search --all --onlyvisible --pid "$app_pid" --name '^File Browser' 2>/dev/null | grep -m1 .; }

start_with_photo "$work/photo.png"

# A stroke changes the picture.
pick_tool 1 1 # the paint brush
drag $((x0 + 20)) $((y0 + 40)) $((x0 + 100)) $((y0 + 40))
wait_pixel $((x0 + 60)) $((y0 + 40)) "255 128 128" 40 || fail "the stroke is not on the picture: $seen"

# The brush is put back (opening the File menu's Browse submenu puts the tool down, as opening it
# with the pointer does), and the tool palette below the main window's bars noted as paint mode
# shows it.
pick_tool 1 1
wait_screen_still || fail "the screen does not come to rest after the stroke"
note_window_area "$main" 2 60 130 400
cp "$work/noted-area.png" "$work/palette.png"

# ---- Ctrl+Q, No ------------------------------------------------------------------------------------
focus_window "$main" || fail "the main window does not take the keyboard"
mark_windows
xdotool key --clearmodifiers ctrl+q
answer_question alt+n "after Ctrl+Q"
wait_screen_still || fail "the screen does not come to rest after No"
keep after-no.png
convert "$work/shot.png" -crop "$_noted_area" +repage "$work/area-now.png"
[ "$(differing_pixels "$work/area-now.png" "$work/palette.png" 3%)" = 0 ] ||
    fail "after No the main window is no longer in paint mode: its tool palette changed"
browser_window >/dev/null && fail "No opened the browser"
near "$(pixel $((x0 + 60)) $((y0 + 40)))" "255 128 128" 40 || fail "after No the stroke is gone"
echo "No: paint mode kept, no browser"

# ---- Ctrl+Q, Yes -----------------------------------------------------------------------------------
focus_window "$main" || fail "the main window does not take the keyboard after No"
mark_windows
xdotool key --clearmodifiers ctrl+q
answer_question Return "after the second Ctrl+Q"
wait_until browser_window >/dev/null || fail "Yes did not open the browser"
wait_area_changed || fail "Yes did not switch the main window to view mode: its tool palette stays"
keep after-yes.png
echo "Yes: view mode, browser open"

file_exit "$main"
answer_until_gone Return || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
