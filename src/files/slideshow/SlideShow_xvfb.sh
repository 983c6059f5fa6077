#!/usr/bin/env bash
# The slide show in the real program on a private X display, driven with real input. The browser
# lists a folder of three pictures (red, green, blue, 400 x 300); its Slide Show button, Yes: the
# black show covers the screen with the first picture centred, and after the pace (2 s, the pace
# setting 2) the second one is shown. Space pauses it (the picture stays past two paces), Esc ends
# it, and the browser's selected row is then the file shown last.
# Usage: SlideShow_xvfb.sh PATH-TO-quillora [SECOND.png [BROWSER.png]]. Exits 77 (skipped) without
# Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora [second.png [browser.png]]}
keep_second=${2:-}
keep_browser=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../browser/viewers_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

prog="$work/prog"
mkdir -p "$prog"
colours=("255 0 0" "0 255 0" "0 0 255")
convert -size 400x300 xc:'#ff0000' "$prog/a1.png" && convert -size 400x300 xc:'#00ff00' "$prog/a2.png" &&
    convert -size 400x300 xc:'#0000ff' "$prog/a3.png" || fail "no fixtures"
# Original size, no transition, pace 2 (a slide every 2 s).
set_ini SlideShow SlideSize=0 SlideStyle=0 SlidePace=1
start_in_folder "$prog"
open_browser
[ "$(xdotool getwindowname "$browser")" = "File Browser - 3 files" ] ||
    fail "the browser lists \"$(xdotool getwindowname "$browser")\""

# Slide Show (the first button of the strip at the browser's bottom), then Yes to the settings
# question.
start_slide_show

# The show covers the screen, black around the first picture.
app_window 1280 1024 >/dev/null || { import -window root "$work/noshow.png"; fail "no slide show window covering the screen"; }
wait_pixel 640 517 "255 0 0" 8 || fail "the first picture is not shown (the centre is $seen)"
near "$(pixel 20 600)" "0 0 0" 8 || fail "the show is not black around the picture"
# The second picture after the pace (the first tick shows the first once more).
wait_pixel 640 517 "0 255 0" 8 || fail "the second picture did not come (the centre is $seen)"
# Space pauses: the pause button (the second of the box at the top right) then shows the play
# picture, and the picture of that moment stays.
pause_button="1119 2 25 23"
note_area $pause_button
xdotool key space
wait_area_changed || fail "Space does not turn the pause button to play"
[ -n "$keep_second" ] && cp "$work/shot.png" "$keep_second"
paused=$(pixel 640 517)
# That nothing changes can only be seen over a span: past two paces (2 s each) of the show.
sleep 4.5
now=$(centre_colour)
near "$now" "$paused" 8 || fail "the paused show went on from $paused to $now"

# A click on the pause button (the second of the box at the top right) resumes the show; Space
# then pauses it at once: the keys go to the show, not to the button clicked.
click_at $((1280 - 189 + 2 + 26 + 12)) 13
_centre_left() { c=$(centre_colour) && ! near "$c" "$paused" 8; }
wait_until _centre_left || fail "the pause button did not resume the show (the centre stays $paused)"
note_area $pause_button
xdotool key space
wait_area_changed || fail "Space after a click on the pause button does not turn it to play"
paused=$(pixel 640 517)
# Over a span again: more than a pace.
sleep 3
now=$(centre_colour)
near "$now" "$paused" 8 || fail "Space after a click on the pause button did not pause ($paused, then $now)"
shown=-1
for i in 0 1 2; do
    near "$paused" "${colours[$i]}" 8 && shown=$i
done
[ "$shown" -ge 0 ] || fail "the paused show shows $paused, none of the pictures"

# Esc ends the show; the browser's row is the file shown last.
xdotool key Escape
_show_gone() { ! app_window 1280 1024 1 >/dev/null 2>&1; }
wait_until _show_gone || fail "Esc does not end the show"
browser_docked "$browser" || fail "after the show the browser is not docked: at $X,$Y ${WIDTH}x$HEIGHT (screen: \
$work/placement.png)"
bx=$X
by=$Y
import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot after the show"
[ -n "$keep_browser" ] && cp "$work/shot.png" "$keep_browser"
# The list's rows are 14 pixels high, the first centred 159 below the browser's top; the selected
# one is drawn in the highlight colour.
highlight="48 140 198"
for i in 0 1 2; do
    c=$(pixel $((bx + 100)) $((by + 159 + 14 * i)))
    if [ "$i" = "$shown" ]; then
        near "$c" "$highlight" 24 || fail "row $((i + 1)), the file shown last, is not selected ($c)"
    else
        near "$c" "$highlight" 24 && fail "row $((i + 1)) is selected, not row $((shown + 1))"
    fi
done

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
