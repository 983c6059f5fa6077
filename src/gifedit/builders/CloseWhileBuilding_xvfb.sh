#!/usr/bin/env bash
# Closes the animation builders through the window manager (Alt+F4, as their close box does) while
# their work runs, on a private X display, as a user who started the wrong one does; each window
# closes without a message once the frame under way is done, leaves nothing of its work behind, and
# the program goes on. Each close comes once the work's scratch file has appeared in the program's
# private temporary folder (the work is then under way):
#   Animated GIF > Import ANI / AVI > Import From Animated Windows AVI: a clip of 120 frames of
#     480 x 360 (ffmpeg's test pattern) opened through the real Open dialog, the question answered;
#   Animated GIF > Auto-Generate Frame Series: a base of 420 x 420 through the real Open dialog,
#     "8.  Rotating Base Frame *" with 41 frames, Create (no question about unsaved frames comes);
#   Animated GIF > New Animated GIF File > Assemble Frames From Files: the 100 PNG pictures of the
#     window's last folder listed ("(All supported formats)"), highlighted (the first row pressed,
#     Shift+End) and added, Build with both
#     questions answered and a new file named in the real Save dialog: no file is written, and no
#     editor opens.
# File > Exit then ends the program with status 0.
# Usage: CloseWhileBuilding_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or ffmpeg.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../gifedit_xvfb.sh"
require_tools Xvfb xdotool convert import ffmpeg
start_private_session
app_err="$work/app.err"

clip="$work/long.avi"
ffmpeg -v error -y -f lavfi -i "testsrc=size=480x360:rate=10" -frames:v 120 -c:v rawvideo -pix_fmt bgr24 "$clip" ||
    fail "ffmpeg made no clip"
base="$work/base.gif"
convert -seed 11 -size 420x420 plasma:fractal "$base" || fail "no base"
frames="$work/frames"
mkdir -p "$frames" "$HOME/.local/share/Brackwell"
convert -seed 13 -size 400x300 plasma:fractal "$frames/f000.png" || fail "no frame"
for i in $(seq 1 99); do
    cp "$frames/f000.png" "$frames/$(printf 'f%03d.png' "$i")"
done
printf '[Last Folder]\r\nGIFaniBuildLactFolder=%s\r\n' "$frames" >"$HOME/.local/share/Brackwell/Quillora.ini"
assembled="$work/assembled.gif"
# The program's private temporary folder in the cache folder, whose folder of the running instance
# (instance-*) holds the work's scratch files.
private="$HOME/.cache/quillora-$(id -u)"
# The scratch file NAME of the running instance, when it is there.
_scratch() { local f; for f in "$private"/instance-*/"$1"; do [ -e "$f" ] && echo "$f" && return 0; done; return 1; }

# Picks the entry TEXT of the drop-down list whose middle is X Y.
pick_entry() {
    click_at "$1" "$2"
    wait_menu || fail "the list at $1, $2 did not open"
    xdotool type --delay 60 "$3"
    xdotool key Return
    wait_menu_closed || fail "the list at $1, $2 did not close"
}

# close_while_working WINDOW SCRATCH WHAT: once the scratch file is there, Alt+F4 on the window; it
# goes without a message, and the scratch file is gone.
_no_scratch() { [ ! -e "$1" ]; }
close_while_working() {
    local file
    file=$(wait_until _scratch "$2") || fail "$3: the work did not start"
    wm_close "$1"
    wait_window_gone "$1" || fail "$3: the window stays open after Alt+F4 during the work"
    wait_until _no_scratch "$file" || fail "$3: the scratch file $2 was left behind"
}

"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# The video import: Open (the first of the command row at y 532), the clip, Yes.
focus_window "$main" || fail "the main window does not take the keyboard"
xdotool key --clearmodifiers alt+a
wait_menu || fail "the menu of alt+a did not open"
xdotool key i
xdotool key w
wait_window 'Import Windows AVI' W
mark_windows
click_at $((WX + 8 + 68)) $((WY + 546))
dialog=$(wait_new_window) || fail "no open dialog"
type_over "$clip"
wait_window_gone "$dialog" || fail "the open dialog stays open"
answer_question Return "before the import"
close_while_working "$win" tmpGIFPal.tmp "the video import"
only_main || fail "the video import: a window is left beside the main window"

# The automatic builder: Load Base, the effect and the count, Create.
open_menu "$main" a || fail "the Animated GIF menu did not open"
xdotool key f
win=$(wait_dialog 'Animated GIF - Auto Generate Frame Series') || fail "the builder did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
mark_windows
click_at $((X + 498)) $((Y + 355))
type_into_new_dialog "$base"
wait_window_gone "$dialog" || fail "the open dialog stays open"
wait_screen_still || fail "the screen does not keep still"
pick_entry $((X + 390)) $((Y + 397)) 8
pick_entry $((X + 745)) $((Y + 397)) 41
click_at $((X + 280)) $((Y + 482))
close_while_working "$win" tmpEditImg.bmp "the automatic builder"
only_main || fail "the automatic builder: a window is left beside the main window"

# The assembler: its file list (8, 214, 200 wide): the first row pressed, Shift+End; Add (220, 520,
# 76 x 28); Build (640, 520): the background's size and the build answered, the new file named.
focus_window "$main" || fail "the main window does not take the keyboard"
xdotool key --clearmodifiers alt+a
wait_menu || fail "the menu of alt+a did not open"
xdotool key a
xdotool key a
win=$(wait_dialog 'Assemble Frames From Files Into Animated GIF') || fail "the assembler did not open"
eval "$(xdotool getwindowgeometry --shell "$win" | sed 's/^/W/')"
# The file types (8, 188, 200 x 22): "(All supported formats)" lists the PNG pictures.
pick_entry $((WX + 108)) $((WY + 199)) "("
wait_screen_still || fail "the screen does not keep still"
click_at $((WX + 60)) $((WY + 219))
wait_screen_still || fail "the screen does not keep still"
xdotool key shift+End
click_at $((WX + 258)) $((WY + 534))
wait_screen_still || fail "the screen does not keep still"
mark_windows
click_at $((WX + 678)) $((WY + 534))
answer_question Return "on the background size"
answer_question Return "on the build"
dialog=$(wait_new_window) || fail "no save dialog"
type_over "$assembled"
wait_window_gone "$dialog" || fail "the save dialog stays open"
close_while_working "$win" tmpConvGIFtmp.gif "the assembler"
[ -e "$assembled" ] && fail "the assembler: $assembled was written"
only_main || fail "the assembler: a window is left beside the main window (the editor?)"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
