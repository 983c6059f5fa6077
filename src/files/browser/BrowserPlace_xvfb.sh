#!/usr/bin/env bash
# The file browser's place with real input on a private X display under the window manager. The
# real program starts in a folder of two pictures; File > Browse To Load Or Slide Show > the first
# item asks the window manager to maximise the main window and docks the browser over the main
# window's tool column: its client below the main window's menu, toolbar and progress bar, at the
# main window's left client edge, and stretched down to the status bar, whenever the window
# manager's answer comes. Moved by the user, the browser stands where he put it.
# Usage: BrowserPlace_xvfb.sh PATH-TO-quillora [DOCKED.png]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or openbox.
set -u

program=${1:?usage: $0 path-to-quillora [docked.png]}
keep_docked=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/viewers_xvfb.sh"
require_tools Xvfb xdotool convert import openbox
start_private_session
app_err="$work/app.err"

pics="$work/pics"
mkdir -p "$pics"
convert -size 200x150 xc:'#ff0000' "$pics/a.png" && convert -size 200x150 xc:'#0000ff' "$pics/b.png" ||
    fail "no fixtures"
start_in_folder "$pics"
open_browser
import -window root "$work/shot.png" 2>/dev/null
[ -n "$keep_docked" ] && cp "$work/shot.png" "$keep_docked"
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"
xprop -id "$main" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT' || fail "the main window is not maximised"
[ $((bx - MX)) -ge -4 ] && [ $((bx - MX)) -le 4 ] || fail "the browser (x $bx) is not at the main window's client edge ($MX)"
echo "browser docked at $bx,$by, ${bh} high; the main window's client at $MX,$MY ${MWIDTH}x$MHEIGHT"

# The user drags it by its title bar: it stands there, and the main window's later changes no
# longer move it.
xdotool mousemove $((bx + 100)) $((by - 8)) mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((bx + 100 + step * 50)) $((by - 8 + step * 20))
done
xdotool mouseup 1
wait_placed "$browser" '[ "$X" -ge 480 ] && [ "$X" -le 520 ] && [ "$Y" -ge 290 ] && [ "$Y" -le 340 ]' ||
    fail "the moved browser does not stand where it was put: at $X,$Y"
moved="$X $Y"
# A double click on the main window's title bar: the window manager restores its size.
xdotool mousemove --sync 640 $((MY - 8))
xdotool click --repeat 2 --delay 80 1
wait_placed "$main" '[ "$WIDTH" -lt 1270 ]' || fail "the main window was not restored: ${WIDTH}x$HEIGHT"
wait_placed "$browser" '[ "$X $Y" = "$moved" ]' || fail "the browser moved from $moved to $X $Y after the user's move"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
