#!/usr/bin/env bash
# Starts the real program on a private X display with the window manager and opens the icon editor
# (Icon Editor > Open ICO/CUR with the real dialog), then the editor's Extract > Extract Cursors From
# ANI by the keyboard: the "Extract from ANI file" window opens inside the editor's client area,
# below its menu bar, not at the screen's corner over the menu. Its Exit button closes it by the
# keyboard, and the keyboard is the editor's again: the next shortcut (Alt+X, the Extract menu)
# reaches it without a click.
# Usage: IconAniPlace_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool,
# openbox, ImageMagick or icotool. With a second argument the screen with the window is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot.png]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool openbox
start_private_session
app_err="$work/app.err"

make_quarters "$work/quarters.png" "$work/quarters.ico"
"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
open_icon "$work/quarters.ico"
eval "$(xdotool getwindowgeometry --shell "$editor" | sed 's/^/E/')"

editor_keys alt+x a
ani=$(wait_window '^Extract from ANI file$') || fail "the ANI extraction window did not open"
wait_settled "$ani" || fail "the ANI extraction window does not keep its place"
eval "$(xdotool getwindowgeometry --shell "$ani" | sed 's/^/A/')"
shoot
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
# The editor's menu bar is at least 18 pixels high; the window's frame (its title bar, about 20
# pixels above its client) stands below it and the whole window inside the editor.
[ "$AY" -ge $((EY + 18 + 18)) ] ||
    fail "the ANI window's client is at y $AY, over the editor's menu (the editor's client starts at $EY)"
[ "$AX" -ge "$EX" ] && [ $((AX + AWIDTH)) -le $((EX + EWIDTH)) ] && [ $((AY + AHEIGHT)) -le $((EY + EHEIGHT)) ] ||
    fail "the ANI window (${AWIDTH}x${AHEIGHT}+$AX+$AY) is not inside the editor (${EWIDTH}x${EHEIGHT}+$EX+$EY)"

# Escape presses no button here: the window closes by its Exit button (Alt+F4 through the window
# manager); then the editor has the keyboard again.
xdotool windowfocus --sync "$ani" 2>/dev/null
xdotool key --clearmodifiers alt+F4
wait_window_gone "$ani" || fail "the ANI window is still open"
_focus_is() { focused=$(xdotool getwindowfocus 2>/dev/null) && [ "$focused" = "$1" ]; }
wait_until _focus_is "$editor" || fail "after the ANI window closed the focus is on window $focused, not the editor ($editor)"
# Without a click, the editor's shortcut opens the same window again.
xdotool key --clearmodifiers alt+x
wait_menu || fail "the editor's Extract menu did not open after the ANI window closed"
xdotool key a
ani=$(wait_window '^Extract from ANI file$') || fail "the editor's shortcut after the ANI window closed did nothing"
xdotool windowfocus --sync "$ani" 2>/dev/null
xdotool key --clearmodifiers alt+F4
wait_window_gone "$ani" || fail "the ANI window is still open the second time"
file_exit "$editor"
wait_window_gone "$editor" || fail "the editor is still open after its File > Exit"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
