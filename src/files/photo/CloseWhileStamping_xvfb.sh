#!/usr/bin/env bash
# Closes the digital-photo window through the window manager (Alt+F4, as its close box does) while
# its batch stamps a folder of 200 dated photos, on a private X display, as a user who started the
# wrong batch does. DigiPhoto > Stamp Photos With EXIF Dates ...., the user's pictures folder listed
# (every photo ticked), the target chosen in the real folder chooser, Proceed, Yes; once the first
# stamped copies have come, Alt+F4. The batch ends after the photo under way: the window closes
# with no count or report, the copies written are fewer than the photos, each a whole JPEG of the
# photo's size with the photo's EXIF date; no photo changed. File > Exit then ends the program with
# status 0.
# Usage: CloseWhileStamping_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or exiftool.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify exiftool
start_private_session
app_err="$work/app.err"

count=200
photos="$work/photos"
target="$work/stamped"
mkdir -p "$photos" "$target"
convert -seed 17 -size 1200x900 plasma:fractal -quality 90 "$photos/d000.jpg" || fail "no photo"
exiftool -q -overwrite_original -DateTimeOriginal='2003:12:25 14:30:05' -ExifImageWidth=1200 \
    -ExifImageHeight=900 -Make=Cam "$photos/d000.jpg" || fail "exiftool could not tag the photo"
for i in $(seq 1 $((count - 1))); do
    cp "$photos/d000.jpg" "$photos/$(printf 'd%03d.jpg' "$i")"
done
sums=$(cd "$photos" && md5sum ./*.jpg)
pictures_folder "$photos"

"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+p
wait_menu || fail "the menu of alt+p did not open"
xdotool key s
win=$(wait_until _window_matching '^Stamp Photos With EXIF Dates') || fail "the stamping window did not open"
wait_settled "$win" && focus_window "$win" || fail "the stamping window does not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y

# The target through the real folder chooser (the button at 646, 496): its path typed into the name
# box, Return to enter it, Return again to choose it.
mark_windows
click_at $((wx + 646)) $((wy + 496))
chooser=$(wait_new_window) || fail "the folder chooser did not open"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "$target"
xdotool key Return
wait_screen_still
window_geometry "$chooser" >/dev/null && xdotool key Return
wait_window_gone "$chooser" || fail "the folder chooser stays open"
focus_window "$win" || fail "the window does not take the keyboard after the folder chooser"

# Proceed (525, 552), Yes; Alt+F4 once two copies have come.
mark_windows
click_at $((wx + 525)) $((wy + 552))
answer_question Return "before the stamping"
stamped() { find "$target" -name 'd*_S.jpg' | wc -l; }
_two_stamped() { [ "$(stamped)" -ge 2 ]; }
wait_until _two_stamped || fail "the batch wrote nothing"
wm_close "$win"
wait_window_gone "$win" || fail "the window stays open after Alt+F4 during the batch"
only_main || fail "a window is left beside the main window (a count or a report?)"

n=$(stamped)
[ "$n" -lt "$count" ] || fail "all $n photos were stamped: the close did not stop the batch"
for f in "$target"/*; do
    got=$(identify -format '%m %w %h' "$f" 2>/dev/null)
    [ "$got" = "JPEG 1200 900" ] || fail "$(basename "$f") is not a whole JPEG of 1200 x 900 ($got)"
    [ "$(exiftool -s -s -s -DateTimeOriginal "$f")" = "2003:12:25 14:30:05" ] ||
        fail "$(basename "$f") lacks the photo's date"
done
[ "$(cd "$photos" && md5sum ./*.jpg)" = "$sums" ] || fail "a photo changed"
echo "$n of $count photos stamped before the close"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
