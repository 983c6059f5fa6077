#!/usr/bin/env bash
# Starts the real program on a private X display and paints an icon as a user does: Icon Editor >
# Open ICO/CUR (Ctrl+I) opens a 32 x 32 icon made by icotool, F2 chooses the Paint tool, two clicks
# paint two blocks of the transparent quarter red (the colour to use), Ctrl+Z takes the second off
# and a third click paints it again; File > Save As (Ctrl+T) saves through the real save dialog, and
# icotool reads back the painted pixels with the rest unchanged. Edit > Copy (Ctrl+C) leaves the icon
# on the desktop's clipboard, where xclip reads it as PNG with the transparent pixels grey; a picture
# put there with xclip pastes (Ctrl+V) as a floating region, and Ctrl+Z takes it off again. Options >
# Grid > No Grid and a moved window are kept: File > Load Image To Paint Main Screen shows the icon as
# the document "Untitled_FromIcon", and after a restart the editor opens at the same place with no
# grid lines on its canvas.
# Usage: IconPaint_xvfb.sh PATH-TO-quillora [PAINTED.png]. Exits 77 (skipped) without Xvfb, xdotool,
# xclip, ImageMagick or icotool. With the second argument the screen with the painted canvas is kept
# there.
set -u

program=${1:?usage: $0 path-to-quillora [painted.png]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool xclip convert import icotool
start_private_session
trap cleanup EXIT

saved="$work/painted.ico"

start_with_quarters

# The canvas: its red quarter, 16 blocks of 12 pixels.
canvas_red_quarter

focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers F2
# Blocks (20, 20) and (27, 24) of the transparent quarter.
click_at $((cx + 20 * 12 + 6)) $((cy + 20 * 12 + 6))
click_at $((cx + 27 * 12 + 6)) $((cy + 24 * 12 + 6))
wait_pixel $((cx + 20 * 12 + 6)) $((cy + 20 * 12 + 6)) "255 0 0" 10 || fail "block (20, 20) was not painted: $seen"
wait_pixel $((cx + 27 * 12 + 6)) $((cy + 24 * 12 + 6)) "255 0 0" 10 || fail "block (27, 24) was not painted: $seen"
near "$(pixel $((cx + 21 * 12 + 6)) $((cy + 20 * 12 + 6)))" "192 192 192" 10 || fail "block (21, 20) was painted too"
# Ctrl+Z takes the second block off; a third click paints it again.
xdotool key --clearmodifiers ctrl+z
wait_pixel $((cx + 27 * 12 + 6)) $((cy + 24 * 12 + 6)) "192 192 192" 10 || fail "Ctrl+Z left block (27, 24): $seen"
near "$(pixel $((cx + 20 * 12 + 6)) $((cy + 20 * 12 + 6)))" "255 0 0" 10 || fail "Ctrl+Z took block (20, 20) off too"
click_at $((cx + 27 * 12 + 6)) $((cy + 24 * 12 + 6))
wait_pixel $((cx + 27 * 12 + 6)) $((cy + 24 * 12 + 6)) "255 0 0" 10 || fail "block (27, 24) was not painted again: $seen"
[ -n "$keep" ] && cp "$work/shot.png" "$keep"

# File > Save As through the real dialog, its name box focused with the proposed name selected.
mark_windows
xdotool key --clearmodifiers ctrl+t
dialog=$(wait_new_window) || fail "no save dialog"
type_over "$saved" "$dialog"
wait_file "$saved" || fail "nothing was saved"
icotool -l "$saved" | grep -q -- '--width=32 --height=32' || fail "icotool does not read a 32 x 32 icon: $(icotool -l "$saved")"
icotool -x -o "$work/back.png" "$saved" || fail "icotool could not extract the saved icon"
rgba() { convert "$work/back.png" -format "%[fx:int(255*u.r)] %[fx:int(255*u.g)] %[fx:int(255*u.b)] %[fx:int(255*u.a)]" \
    -crop 1x1+"$1"+"$2" info: 2>/dev/null; }
[ "$(rgba 20 20)" = "255 0 0 255" ] || fail "the saved pixel (20, 20) is $(rgba 20 20)"
[ "$(rgba 27 24)" = "255 0 0 255" ] || fail "the saved pixel (27, 24) is $(rgba 27 24)"
[ "$(rgba 21 20 | cut -d' ' -f4)" = 0 ] || fail "the saved pixel (21, 20) is not transparent: $(rgba 21 20)"
[ "$(rgba 20 2)" = "0 255 0 255" ] || fail "the green quarter changed: $(rgba 20 2)"
[ "$(rgba 2 20)" = "0 0 255 255" ] || fail "the blue quarter changed: $(rgba 2 20)"

# Edit > Copy: the icon with alpha asks whether to copy without its alpha effects (Yes); the
# desktop's clipboard then holds it as PNG, transparent pixels in the key grey.
focus_window "$editor" || fail "the window $editor does not take the keyboard"
_clipboard_png() { xclip -selection clipboard -t image/png -o >"$work/clip.png" 2>/dev/null && [ -s "$work/clip.png" ]; }
_copied_or_asked() { _question_shown >/dev/null || _clipboard_png; }
mark_windows
xdotool key --clearmodifiers ctrl+c
wait_until _copied_or_asked || fail "Ctrl+C neither asks nor copies"
if q=$(_question_shown); then
    xdotool key --clearmodifiers Return
    wait_window_gone "$q" || fail "the question about copying stays open"
fi
wait_until _clipboard_png || fail "xclip found no PNG picture on the clipboard"
clip_rgb() { convert "$work/clip.png" -format "%[fx:int(255*u.r)] %[fx:int(255*u.g)] %[fx:int(255*u.b)]" \
    -crop 1x1+"$1"+"$2" info: 2>/dev/null; }
[ "$(identify -format '%wx%h' "$work/clip.png")" = 32x32 ] || fail "the copied picture is not 32 x 32"
[ "$(clip_rgb 20 20)" = "255 0 0" ] || fail "the copied pixel (20, 20) is $(clip_rgb 20 20)"
[ "$(clip_rgb 2 20)" = "0 0 255" ] || fail "the copied pixel (2, 20) is $(clip_rgb 2 20)"
[ "$(clip_rgb 21 20)" = "192 192 192" ] || fail "the copied transparent pixel is $(clip_rgb 21 20)"

# A 6 x 6 yellow picture put on the clipboard by xclip pastes (Ctrl+V) as a floating region at the
# icon's top left; Ctrl+Z takes it off.
convert -size 6x6 xc:'#ffff00' PNG24:"$work/yellow.png" || fail "could not make the picture to paste"
xclip -selection clipboard -t image/png -i "$work/yellow.png" || fail "xclip could not take the picture"
# The clipboard is xclip's once it hands out the picture.
_clipboard_yellow() { xclip -selection clipboard -t image/png -o 2>/dev/null | cmp -s - "$work/yellow.png"; }
wait_until _clipboard_yellow || fail "the clipboard does not hold the picture to paste"
focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers ctrl+v
wait_pixel $((cx + 1 * 12 + 6)) $((cy + 1 * 12 + 6)) "255 255 0" 10 || fail "the pasted picture does not show: $seen"
near "$(pixel $((cx + 7 * 12 + 6)) $((cy + 1 * 12 + 6)))" "255 0 0" 10 || fail "the paste covered more than 6 x 6"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.paste.png"
xdotool key --clearmodifiers ctrl+z
wait_pixel $((cx + 1 * 12 + 6)) $((cy + 1 * 12 + 6)) "255 0 0" 10 || fail "Ctrl+Z left the pasted picture: $seen"

# Options > Grid In Editing Area > No Grid: the grid line inside the red quarter turns red; then the
# window moves. Both are written when the editor closes.
near "$(pixel $((cx + 12)) $((cy + 6)))" "255 0 0" 10 && fail "the canvas shows no grid line before No Grid"
open_menu "$editor" o || fail "the Options menu did not open"
xdotool key g
wait_submenu || fail "the Grid submenu did not open"
xdotool key n
wait_pixel $((cx + 12)) $((cy + 6)) "255 0 0" 10 || fail "No Grid left the grid line: $seen"
user_move "$editor" 64 48
wait_placed "$editor" '[ "$X" -le 100 ] && [ "$Y" -le 100 ]' || fail "the editor did not move: at $X,$Y"
moved_x=$X
moved_y=$Y

# File > Load Image To Paint Main Screen: Yes to its question; the main window shows the icon over
# white as a new document "Untitled_FromIcon" and the editor closes.
open_menu "$editor" f || fail "the File menu did not open"
mark_windows
xdotool key --clearmodifiers l
answer_question Return "on Load Image To Paint Main Screen"
wait_window_gone "$editor" || fail "the editor is still open"
# The document (a child of the main window) at 1:1: the red quarter is a 16 x 16 block, and the
# painted pixel (20, 20) of the transparent quarter lies 20 pixels right of and below its corner.
box=""
_red_block_shown() {
    import -window root "$work/shot.png" 2>/dev/null &&
        box=$(convert "$work/shot.png" -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' \
            -morphology Erode Square:3 -format '%@' info: 2>/dev/null)
    read -r bw bh bx by < <(echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    [ "${bw:-0}" -ge 8 ] && [ "${bw:-0}" -le 16 ]
}
wait_until _red_block_shown || fail "no 16 x 16 red block of the handed-over icon in the main window (${bw:-?} x ${bh:-?})"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.doc.png"
# The eroded box starts 3 pixels inside the block.
ox=$((bx - 3))
oy=$((by - 3))
near "$(pixel $((ox + 20)) $((oy + 20)))" "255 0 0" 10 || fail "the painted pixel is not red in the document"
near "$(pixel $((ox + 21)) $((oy + 20)))" "255 255 255" 10 ||
    fail "a transparent pixel does not show white in the document"
near "$(pixel $((ox + 20)) $((oy + 4)))" "0 255 0" 10 || fail "the green quarter is not green in the document"
# The editor's settings hold the grid choice and the place; a restart opens it there without grid.
ini="$HOME/.local/share/Brackwell/Quillora.ini"
wait_until grep -q '^GridLines=6' "$ini" || fail "the settings do not hold the No Grid choice: $(grep -A8 'IconEditor Options' "$ini")"
kill_own "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
"$program" >"$work/app2.out" 2>"$work/app2.err" &
app_pid=$!
app_err="$work/app2.err"
main=$(wait_main) || fail "no main window after the restart"
# Its saved place stands: the editor opens there, not in the main window's work area.
editor_place='[ $((X - moved_x)) -ge -2 ] && [ $((X - moved_x)) -le 2 ] && [ $((Y - moved_y)) -ge -2 ] &&
    [ $((Y - moved_y)) -le 2 ]'
editor_place_text="at $moved_x,$moved_y, where it was moved before the restart"
open_icon "$work/quarters.ico" " after the restart"
canvas_red_quarter "after the restart "
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.restart.png"
near "$(pixel $((cx + 12)) $((cy + 6)))" "255 0 0" 10 || fail "after the restart the canvas shows grid lines"
echo "painted, undone, saved, copied, pasted, handed over and restarted: $saved"
exit 0
