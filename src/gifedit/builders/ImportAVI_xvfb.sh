#!/usr/bin/env bash
# Starts the real program on a private X display: Animated GIF > Import ANI / AVI To Animated GIF >
# Import From Animated Windows AVI (keyboard) opens the import window; Open with the real open
# dialog and a fixture clip made by ffmpeg (8 frames of 64 x 48 at 4 a second: a blue square moving
# over red), the question answered Yes; the display shows the first frame (screenshot); Animate,
# Stop; Save Animated GIF through the real save dialog, "File saved to" answered; Next twice, Select
# answered Yes: the window closes and a document shows frame 3 (screenshot); File > Exit. gifsicle
# --info reads the saved file: 8 frames of 64 x 48, each with a delay of 0.25 s; ImageMagick's
# coalesced frames of it have no clear pixel and equal ffmpeg's own decoding of the clip byte for
# byte (kept side by side over magenta, where a hole would show, as 11-coalesced.png).
# Usage: ImportAVI_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick, ffmpeg or gifsicle. With a folder the screenshots of each step are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../gifedit_xvfb.sh"
require_tools Xvfb xdotool convert import gifsicle ffmpeg
start_private_session

clip="$work/moving.avi"
ffmpeg -v error -y -t 4 -f lavfi -i "color=c=red:s=64x48:r=4,format=bgr24[a];color=c=blue:s=12x12:r=4,format=bgr24[b];[a][b]overlay=x=6*n:y=8:format=rgb,format=bgr24" \
    -frames:v 8 -c:v rawvideo "$clip" || fail "ffmpeg made no clip"
saved="$work/imported.gif"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+a
wait_menu || fail "the menu of alt+a did not open"
xdotool key i
xdotool key w
wait_window 'Import Windows AVI' W
shot 1-window
# The command row lies at y 532, 28 high: Open, Animate, Save Animated GIF, Select, Exit, each
# 136 wide and 146 apart from x 8.
button() { click_at $((WX + 8 + 146 * $1 + 68)) $((WY + 546)); }

mark_windows
button 0
dialog=$(wait_new_window) || fail "no open dialog"
shot 2-open
type_over "$clip"
wait_window_gone "$dialog" || fail "the open dialog stays open"
wait_question >/dev/null || fail "no question after the open"
shot 3-question
answer_question Return "after the open"
# The display (at 8 + 8, 44 + 36 in the window, 352 x 352) shows the 64 x 48 frame centred: red
# around the moving square.
cx=$((WX + 16 + 176)) cy=$((WY + 80 + 176 - 16))
wait_pixel "$cx" "$cy" "255 0 0" 10 || fail "the display does not show the clip's first frame (saw $seen)"
shot 4-imported
button 1
shot 5-animating
button 1
wait_screen_still
mark_windows
button 2
dialog=$(wait_new_window) || fail "no save dialog"
shot 6-save
type_over "$saved"
wait_window_gone "$dialog" || fail "the save dialog stays open"
wait_question >/dev/null || fail "no message after the save"
shot 7-saved
# The message closed before the next click.
answer_question Return "after the save"
[ -s "$saved" ] || fail "nothing was written"
# Next twice (the ">" beside the frame list, at 160 + 8, 6 + 44, 26 x 22) chooses frame 3; Select,
# the question answered Yes: the window closes and the paint program opens the frame.
click_at $((WX + 8 + 160 + 13)) $((WY + 44 + 6 + 11))
wait_screen_still
# Past the double-click time: two clicks, not one double click.
sleep 0.5
click_at $((WX + 8 + 160 + 13)) $((WY + 44 + 6 + 11))
wait_screen_still
shot 8-frame3
mark_windows
button 3
wait_question >/dev/null || fail "no question on Select"
shot 9-select
answer_question Return "on Select"
wait_closed_window 'Import Windows AVI'
xdotool search --onlyvisible --name '^Import Windows AVI$' >/dev/null 2>&1 && fail "the import window is still open"
# The document shows the 64 x 48 frame: its red area (eroded by the screen search) on the screen.
# Frame 3, not frame 1: its square covers x 18 to 29 (frame 1's 6 to 17); the red area found lies 4
# pixels inside the frame. The area is searched again until both points agree, and never where the
# import window's display showed frame 3 (centred in it, at 160, 232): on a loaded machine what the
# closing import window showed stays on the screen until the main window has drawn itself again.
# The verdict is that of the screen the last look took (kept as the screenshot), not a later one's.
found="" framed=""
_frame3_shown() {
    found="" framed=""
    if read -r bw bh bx by < <(red_block) && [ "${bw:-0}" -ge 50 ] && [ "${bw:-0}" -le 64 ] &&
        [ "${bh:-0}" -ge 34 ] && [ "${bh:-0}" -le 48 ]; then
        fx=$((bx - 4)) fy=$((by - 4))
        local ox=$((fx - WX - 160)) oy=$((fy - WY - 232))
        [ "${ox#-}" -le 4 ] && [ "${oy#-}" -le 4 ] && return 1
        found=1
        near "$(pixel $((fx + 24)) $((fy + 12)))" "0 0 255" 40 &&
            near "$(pixel $((fx + 10)) $((fy + 12)))" "255 0 0" 40 && framed=1
    else
        return 1
    fi
}
wait_until _frame3_shown
[ -n "${keep:-}" ] && cp "$work/shot.png" "$keep/10-document.png"
[ -n "$found" ] || fail "no document shows the selected frame (red area ${bw:-?}x${bh:-?})"
if [ -z "$framed" ]; then
    near "$(pixel $((fx + 24)) $((fy + 12)))" "0 0 255" 40 || fail "frame 3's square is not where it belongs"
    fail "the document shows another frame than frame 3"
fi

info=$(gifsicle --info "$saved") || fail "gifsicle cannot read the file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the file: $info"
echo "$info" | grep -q "8 images" || fail "the file does not hold eight frames: $info"
echo "$info" | grep -q "logical screen 64x48" || fail "the file's screen is not 64 x 48: $info"
[ "$(echo "$info" | grep -c 'delay 0.25s')" = 8 ] || fail "the frames' delays are not 0.25 s: $info"
# What a viewer shows: every pixel of every coalesced frame opaque, and the colours ffmpeg decodes.
opaque=$(convert "$saved" -coalesce -alpha extract -depth 8 gray:- | tr -d '\377' | wc -c)
[ "$opaque" = 0 ] || fail "$opaque pixels of the saved frames are clear"
convert "$saved" -coalesce -alpha off -depth 8 rgb:- >"$work/shown.rgb" || fail "ImageMagick cannot read the file"
ffmpeg -v error -i "$clip" -f rawvideo -pix_fmt rgb24 - >"$work/decoded.rgb" || fail "ffmpeg cannot decode the clip"
cmp -s "$work/shown.rgb" "$work/decoded.rgb" || fail "the saved frames differ from the clip's frames"
convert "$saved" -coalesce -background magenta -alpha remove -bordercolor white -border 2 +append -scale 300% \
    "$work/coalesced.png" || fail "no picture of the frames"
[ -n "${keep:-}" ] && cp "$work/coalesced.png" "$keep/11-coalesced.png"

file_exit "$main"
# A question about the new document's unsaved picture, when one comes, answered with its default.
answer_until_gone Return || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
