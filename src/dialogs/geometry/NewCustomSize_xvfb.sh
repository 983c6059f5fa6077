#!/usr/bin/env bash
# Starts the real program without a file on a private X display and makes a new image of a custom
# size as a user does: File > New .... by the keyboard, 300 (typed with a stray letter, which the box
# drops) and 200 typed into the size window's boxes, OK clicked. A white image of 300 x 200 pixels
# then shows in a new document window.
# Usage: NewCustomSize_xvfb.sh PATH-TO-quillora [DIALOG.png [NEW.png]]. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick. With more arguments the screen with the filled window and the
# screen with the new image are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [dialog.png [new.png]]}
keep_dialog=${2:-}
keep_new=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# File > New ....: Alt+F opens the menu, N picks the item.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the menu of alt+f did not open"
xdotool key n

new=$(wait_dialog 'New')
[ -n "$new" ] || fail "the new image size window did not open"
eval "$(xdotool getwindowgeometry --shell "$new")"
# Into the width box, its text erased and replaced; then into the height box (the width box is left).
click_at $((X + 111)) $((Y + 217))
xdotool key End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 120 3a00
click_at $((X + 219)) $((Y + 217))
xdotool key End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 120 200
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/dialog.png"
[ -n "$keep_dialog" ] && cp "$work/dialog.png" "$keep_dialog"
click_at $((X + 127)) $((Y + 264))

# The white image: the pure white area right of the tool palette and below the toolbar.
size=""
_white_image() {
    size=""
    import -window root "$work/shot.png" 2>/dev/null || return 1
    size=$(convert "$work/shot.png" -crop 900x800+300+200 +repage -fill black +opaque '#ffffff' \
        -morphology Erode Square:3 -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+.*$/\1 \2/p')
    read -r iw ih <<<"${size:-0 0}"
    [ "$((iw + 6))" -ge 296 ] && [ "$((iw + 6))" -le 304 ] && [ "$((ih + 6))" -ge 196 ] &&
        [ "$((ih + 6))" -le 204 ] && return 0
    size=""
    return 1
}
wait_until _white_image
[ -n "$size" ] || fail "no white image of 300 x 200 on the screen (the white area is ${iw:-?} x ${ih:-?} less the erosion)"
[ -n "$keep_new" ] && cp "$work/shot.png" "$keep_new"
xdotool search --onlyvisible --name '^New$' >/dev/null 2>&1 && fail "the new image size window is still open"

file_exit "$main"
# A question about the new image, when one comes, is answered No.
answer_until_gone n || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
