#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and halves it as a user does:
# Resize > Reset Size .... by the keyboard, 50 chosen in the first percent list, OK clicked. The
# photo's red block then shows at half its size; Ctrl+U (Edit > Undo) brings the full size back.
# Usage: ResetSize_xvfb.sh PATH-TO-quillora [DIALOG.png [HALVED.png]]. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick. With more arguments the screen with the window (50 chosen) and the
# screen after OK are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [dialog.png [halved.png]]}
keep_dialog=${2:-}
keep_halved=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.png"

# Resize > Reset Size ....: Alt+Z opens the menu, R picks the item.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+z
wait_menu || fail "the menu of alt+z did not open"
xdotool key r

resize=$(wait_dialog 'Resize')
[ -n "$resize" ] || fail "the resize window did not open"
eval "$(xdotool getwindowgeometry --shell "$resize")"
# The first percent list: a click opens it, Escape closes it with the focus on it, and typing 5
# picks the first entry that begins with it, "50".
click_at $((X + 306)) $((Y + 43))
wait_menu || fail "the list did not open"
xdotool key Escape
wait_menu_closed || fail "the list did not close"
# Home goes to the first entry, "10"; typing 5 then finds "50".
xdotool key Home
xdotool type --delay 150 5
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/dialog.png"
[ -n "$keep_dialog" ] && cp "$work/dialog.png" "$keep_dialog"
click_at $((X + 323)) $((Y + 384))

halved=""
_halved() {
    read -r bw bh bx by < <(red_block) && [ "${bw:-0}" -ge 50 ] && [ "${bw:-0}" -le 64 ] &&
        [ "${bh:-0}" -ge 30 ] && [ "${bh:-0}" -le 44 ] && halved="$bw $bh"
}
wait_until _halved
[ -n "$halved" ] || fail "the red block is ${bw:-?} x ${bh:-?} after OK, not half of 120 x 80"
[ -n "$keep_halved" ] && cp "$work/shot.png" "$keep_halved"
xdotool search --onlyvisible --name '^Resize$' >/dev/null 2>&1 && fail "the resize window is still open"
# The halved photo stands centred in its window: green beside the red block, blue below it.
near "$(pixel $((bx + bw + 20)) $((by + 10)))" "0 255 0" 40 || fail "the green block is not beside the halved red one"
near "$(pixel $((bx + 10)) $((by + bh + 20)))" "0 0 255" 40 || fail "the blue block is not below the halved red one"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_red_block >/dev/null || fail "Undo did not bring back the red block at full size"

exit_changed
echo "passed"
exit 0
