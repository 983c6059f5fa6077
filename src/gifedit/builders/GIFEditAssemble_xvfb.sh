#!/usr/bin/env bash
# Starts the real program on a private X display: Animated GIF > New Animated GIF File > Assemble
# Frames From Files (keyboard) opens the assembler in a fixture folder of three GIF images (the
# folder kept as the window's last folder); the three files are highlighted and dragged with the
# mouse into the frame list; Build (the background-size prompt and the confirmation answered Yes),
# the real Save dialog with a new path, the "File created" message; the editor then opens the new
# file, Exit. gifsicle --info and giftext read the file: three frames on a 40 x 30 screen.
# Usage: GIFEditAssemble_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick or gifsicle. With a folder the screenshots of each step are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../gifedit_xvfb.sh"
require_tools Xvfb xdotool convert import gifsicle
start_private_session
app_err="$work/app.err"

frames="$work/frames"
mkdir -p "$frames" "$HOME/.local/share/Brackwell"
convert -size 40x30 xc:red -fill blue -draw "rectangle 0,0 19,14" "$frames/a.gif"
convert -size 30x20 xc:lime "$frames/b.gif"
convert -size 36x28 xc:yellow -fill black -draw "rectangle 4,4 9,9" "$frames/c.gif"
printf '[Last Folder]\r\nGIFaniBuildLactFolder=%s\r\n' "$frames" >"$HOME/.local/share/Brackwell/Quillora.ini"
saved="$work/assembled.gif"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+a
wait_menu || fail "the menu of alt+a did not open"
xdotool key a
xdotool key a
win=$(wait_dialog 'Assemble Frames From Files Into Animated GIF')
[ -n "$win" ] || fail "the assembler did not open"
shot 1-assembler
eval "$(xdotool getwindowgeometry --shell "$win" | sed 's/^/W/')"
# The file list lies at (8, 214), 200 wide: press the first file, then shift-press the third and
# drag the three to the frame list at (220, 30), 250 x 420.
click_at $((WX + 60)) $((WY + 219))
xdotool keydown shift
drag $((WX + 60)) $((WY + 246)) $((WX + 340)) $((WY + 200))
xdotool keyup shift
wait_screen_still
shot 2-dragged
# Build, at (640, 520): the background-size prompt (Yes: 40 x 30), the confirmation (Yes).
mark_windows
click_at $((WX + 678)) $((WY + 534))
wait_question >/dev/null || fail "no question came"
shot 3-prompt
answer_question Return "on the background size"
answer_question Return "on the build"
dialog=$(wait_new_window) || fail "no save dialog"
shot 4-save
type_over "$saved"
wait_window_gone "$dialog" || fail "the save dialog stays open"
wait_question >/dev/null || fail "no message after the build"
shot 5-created
answer_question Return "after the build"
wait_editor || fail "the editor did not open the new file"
[ -s "$saved" ] || fail "nothing was written"
wait_screen_still
shot 6-editor

info=$(gifsicle --info "$saved") || fail "gifsicle cannot read the new file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the new file: $info"
echo "$info" | grep -q "3 images" || fail "the new file does not hold three frames: $info"
echo "$info" | grep -q "logical screen 40x30" || fail "the new file's screen is not 40 x 30: $info"
echo "$info" | grep -q "global color table" && fail "the new file has a global palette: $info"
if command -v giftext >/dev/null; then giftext "$saved" >/dev/null || fail "giftext cannot read the new file"; fi

# The editor's Exit button, "Exit the Animated GIF Main Screen?" answered Yes.
editor_layout
read -r bx by < <(button 19)
mark_windows
click_at "$bx" "$by"
wait_question >/dev/null || fail "no question came"
answer_question Return
wait_closed_window 'Animated GIF Main Screen'
xdotool search --onlyvisible --name '^Animated GIF Main Screen$' >/dev/null 2>&1 && fail "the editor is still open"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
