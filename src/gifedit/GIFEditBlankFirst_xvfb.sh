#!/usr/bin/env bash
# Starts the real program on a private X display: the main window's Animated GIF > New Animated GIF
# File > Create Blank First Frame (keyboard), the window's Create (the question answered Yes), the
# real Save dialog with a new path; the editor then opens the new file (its display white), Exit.
# gifsicle --info and giftext read the file: one 120 x 120 frame, delay 0.10s, a local colour table.
# Usage: GIFEditBlankFirst_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick or gifsicle. With a folder the screenshots of each step are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
keep=${2:-}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import gifsicle
start_private_session
app_err="$work/app.err"

shot() {
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    [ -n "$keep" ] && cp "$work/shot.png" "$keep/$1.png"
    return 0
}

saved="$work/blank_first.gif"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
sleep 0.5
xdotool key --clearmodifiers alt+a
sleep 0.6
xdotool key a
sleep 0.6
xdotool key c
win=""
for _ in $(seq 30); do
    win=$(xdotool search --onlyvisible --name '^Create Blank First Frame$' 2>/dev/null | head -n1) &&
        [ -n "$win" ] && break
    sleep 0.2
done
[ -n "$win" ] || fail "the Create Blank First Frame window did not open"
sleep 0.5
shot 1-blank-first
eval "$(xdotool getwindowgeometry --shell "$win" | sed 's/^/W/')"
click_at $((WX + 280 + 42)) $((WY + 288 + 14))
sleep 0.8
shot 2-question
xdotool key Return
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "$saved"
sleep 0.3
xdotool key Return
editor=""
for _ in $(seq 50); do
    editor=$(xdotool search --onlyvisible --name '^Animated GIF Main Screen$' 2>/dev/null | head -n1) &&
        [ -n "$editor" ] && break
    sleep 0.2
done
[ -n "$editor" ] || fail "the editor did not open the new file"
[ -s "$saved" ] || fail "nothing was written"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$editor")"
# The client area starts below the editor's menu bar: found from the film strip's first divider, a
# black line 116 rows below the top of the strip's client area (38 + 1 below the client's top).
import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
divider=$(convert "$work/shot.png" -crop 1x160+$((X + 40))+$((Y + 100)) +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,\([0-9]*\): .*#000000.*/\1/p' | head -n1)
[ -n "$divider" ] || fail "the film strip's divider is not on the screen"
cy=$((Y + 100 + divider - 116 - 39))
disp_x=$((X + 214 + 285))
disp_y=$((cy + 68 + 134))
# Film-strip cell i: its row and the top edge of its selection box (cells of 116 pixels).
cell_y() { echo $((cy + 38 + 1 + ($1 - 1) * 116 + 58)); }
box_y() { echo $((cy + 38 + 1 + ($1 - 1) * 116 + 1 + 2)); }
box_x=$((X + 4 + 1 + 7 + 40))
button() { # main command button N: its centre
    local s=$1
    [ "$s" -ge 17 ] && s=$((s - 1)) # Stop takes Animate's place
    echo $((X + 223 + 56 * (s % 10) + 27)) $((cy + 385 + 42 * (s / 10) + 20))
}

wait_pixel "$disp_x" "$disp_y" "255 255 255" || fail "the blank frame (white) is not shown, saw $seen"
shot 3-editor

# Exit: "Exit the Animated GIF Main Screen?" answered Yes.
read -r bx by < <(button 19)
click_at "$bx" "$by"
sleep 0.8
xdotool key Return
for _ in $(seq 25); do
    xdotool search --onlyvisible --name '^Animated GIF Main Screen$' >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name '^Animated GIF Main Screen$' >/dev/null 2>&1 && fail "the editor is still open"

info=$(gifsicle --info "$saved") || fail "gifsicle cannot read the new file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the new file: $info"
echo "$info" | grep -q "1 image" || fail "the new file does not hold one frame: $info"
echo "$info" | grep -q "logical screen 120x120" || fail "the new file's screen is not 120 x 120: $info"
echo "$info" | grep -q "delay 0.10s" || fail "the new frame's delay is not 0.10s: $info"
echo "$info" | grep -q "local color table" || fail "the new frame has no palette of its own: $info"
if command -v giftext >/dev/null; then giftext "$saved" >/dev/null || fail "giftext cannot read the new file"; fi

file_exit "$main"
sleep 0.5
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
