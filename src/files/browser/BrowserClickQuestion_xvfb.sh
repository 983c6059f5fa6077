#!/usr/bin/env bash
# A click in the file browser's list on a changed picture, in the real program with real input on a
# private X display. The photo a-photo.png is opened from the command line; its folder, the
# browser's last folder (in the settings file), holds b-magenta.png and c-cyan.png beside it, each
# of one colour. Ctrl+Q (File > Browse At Fit-In View Mode) on the unchanged picture asks nothing
# and opens the browser there. A click on the picture and F3 (Effects > Brighten > All Colors)
# brighten it. A click on b-magenta.png asks about the unsaved picture; No leaves the brightened
# picture on the screen, pixel for pixel, and the browser where it was, with no other window. A
# click on c-cyan.png asks again; Yes loads it in the picture's place, with no second question, and
# File > Exit then ends the program without a question.
# Usage: BrowserClickQuestion_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick. With a folder, the screen at each step is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
shots=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/browser_xvfb.sh"
. "$(dirname "$0")/viewers_xvfb.sh"
require_tools Xvfb xdotool convert import compare
start_private_session
app_err="$work/app.err"

pics="$work/pics"
mkdir -p "$pics" "$HOME/.local/share/Brackwell"
make_solid "$pics/b-magenta.png" '#ff00ff'
make_solid "$pics/c-cyan.png" '#00ffff'
printf '[Last Folder]\nFileBrowse=%s\n' "$pics" >"$HOME/.local/share/Brackwell/Quillora.ini"

# True when the program shows the main window and the browser and no other window.
_main_and_browser() {
    [ "$(command xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | while read -r w; do
        window_geometry "$w" >/dev/null && [ -z "$window_popup" ] && echo "$w"; done | sort | tr '\n' ' ')" = \
        "$(printf '%s\n' "$main" "$browser" | sort | tr '\n' ' ')" ]
}
# The row K (from 0) of the browser's file list: 152 pixels below the browser's top, rows of the
# list font about 13.5 pixels apart.
click_row() { click_at 40 $((by + 152 + 7 + 27 * $1 / 2)); }
# A question, or the file's colour where the photo stands: the click's answer either way.
_asked_or_loaded() { _question_shown >/dev/null || near "$(pixel $((x0 + 120)) $((y0 + 80)))" "$1" 8; }
_looked_asked_or_loaded() { shoot && _asked_or_loaded "$1"; }

start_with_photo "$pics/a-photo.png"

# ---- Ctrl+Q on the unchanged picture: no question, the browser ------------------------------------
focus_window "$main" || fail "the main window does not take the keyboard"
mark_windows
xdotool key --clearmodifiers ctrl+q
browser=$(wait_until _window_matching '^File Browser - 3 files$') ||
    fail "Ctrl+Q did not open the browser on the photos' folder (three files)"
browser_docked "$browser" || fail "the browser is not docked beside the document: at $X,$Y ${WIDTH}x$HEIGHT"
by=$Y
browser_place=$(window_geometry "$browser")
wait_screen_still || fail "the screen does not keep still after Ctrl+Q"
keep browser.png
_main_and_browser || fail "Ctrl+Q on the unchanged picture showed a window beside the browser (a question?)"
# View mode places the picture anew.
read -r _ _ bx bby < <(wait_red_block) || fail "the photo's red block is not on the screen in view mode"
x0=$((bx - 4))
y0=$((bby - 4))

# ---- a click on the picture, F3: the picture brightened ------------------------------------------
click_at $((x0 + 120)) $((y0 + 80))
focus_window "$main" || fail "the main window does not take the keyboard after the click on the picture"
brighten_photo
keep brightened.png

# ---- a click on b-magenta.png: the question; No --------------------------------------------------
mark_windows
click_row 1
wait_until _looked_asked_or_loaded "255 0 255" || fail "the click on b-magenta.png brought neither a question nor the file"
near "$(pixel $((x0 + 120)) $((y0 + 80)))" "255 0 255" 8 &&
    fail "the click on b-magenta.png replaced the brightened picture without a question"
question=$(wait_question) || fail "the question after the click on b-magenta.png did not keep still"
wait_screen_still || fail "the screen does not keep still with the question"
keep question.png
xdotool key --clearmodifiers n
wait_window_gone "$question" || fail "the question stays open after No"
wait_until showing_photo "$work/brightened.png" || fail "after No the screen does not show the brightened picture"
wait_screen_still || fail "the screen does not keep still after No"
keep after-no.png
showing_photo "$work/brightened.png" || fail "after No the brightened picture went from the screen"
_main_and_browser || fail "after No the program shows other windows than the main window and the browser"
[ "$(window_geometry "$browser")" = "$browser_place" ] ||
    fail "after No the browser moved from $browser_place to $(window_geometry "$browser")"
echo "No: the brightened picture and the browser kept"

# ---- a click on c-cyan.png: the question; Yes loads it ------------------------------------------
mark_windows
click_row 2
wait_until _looked_asked_or_loaded "0 255 255" || fail "the click on c-cyan.png brought neither a question nor the file"
near "$(pixel $((x0 + 120)) $((y0 + 80)))" "0 255 255" 8 &&
    fail "the click on c-cyan.png replaced the brightened picture without a question"
answer_question Return "after the click on c-cyan.png"
make_solid "$work/cyan-shown.png" '#00ffff'
wait_until showing_photo "$work/cyan-shown.png" || fail "Yes did not load c-cyan.png in the picture's place"
wait_screen_still || fail "the screen does not keep still after Yes"
keep after-yes.png
_main_and_browser || fail "after Yes the program shows other windows than the main window and the browser (a second question?)"
echo "Yes: c-cyan.png loaded"

exit_unchanged
echo "passed"
exit 0
