#!/usr/bin/env bash
# Starts the real program on a private X display and works the digital-photo window as a user does.
# Bulk Erase EXIF Data with the photo folder itself chosen as the target is refused with a message
# and changes no photo (one of them bears the name of another's output). Stamp Photos: DigiPhoto > Stamp Photos With EXIF Dates ...., the fixture folder listed (the user's
# pictures folder), the target folder chosen in the real folder chooser, Proceed, Yes: the message
# counts the two dated photos, and each "_S" copy carries the photo's EXIF tags and its date at the
# lower left, which then shows in a document window opened on the copy. Read EXIF Data: a photo
# clicked in the browser shows its tags, and "Load to editing screen and exit" opens it in a document.
# Usage: StampPhotos_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or exiftool. With a folder, the screenshots are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
shots=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import exiftool
start_private_session
app_err="$work/app.err"
# Waits for a red photo on the screen at least W wide and prints "W H X Y".
_red_photo() {
    local bw bh bx by
    read -r bw bh bx by < <(red_block) && [ "${bw:-0}" -ge "$1" ] && [ "${bw:-0}" -lt 1200 ] &&
        echo "$bw $bh $bx $by"
}
wait_red_photo() { wait_until _red_photo "$1"; }

# The fixture folder: two dated red photos and one without EXIF; it is the user's pictures folder,
# so the windows start there.
photos="$work/photos"
target="$work/stamped"
mkdir -p "$photos" "$target"
for name in one two plain; do
    convert -size 400x300 xc:'#ff0000' -quality 95 "$photos/$name.jpg" || fail "could not make $name.jpg"
done
exiftool -q -overwrite_original -DateTimeOriginal='2003:12:25 14:30:05' -ExifImageWidth=400 \
    -ExifImageHeight=300 -Make=Cam "$photos/one.jpg" || fail "exiftool could not tag one.jpg"
exiftool -q -overwrite_original -DateTimeOriginal='2004:02:29 08:00:00' -ExifImageWidth=400 \
    -ExifImageHeight=300 -Make=Cam "$photos/two.jpg" || fail "exiftool could not tag two.jpg"
pictures_folder "$photos"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# Opens DigiPhoto's item by its letter and waits for the window whose title matches $2; its id in
# $win, its place in $X $Y.
digiphoto() {
    focus_window "$main" || fail "the window $main does not take the keyboard"
    xdotool key --clearmodifiers alt+p
    wait_menu || fail "the menu of alt+p did not open"
    xdotool key "$1"
    win=$(wait_until _window_matching "$2") || fail "the window \"$2\" did not open"
    wait_settled "$win" && focus_window "$win" || fail "the window \"$2\" does not take the keyboard"
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

# The target through the real folder chooser of the window at $wx $wy: its path typed into the
# name box, Return to enter it, Return again to choose it.
choose_target() {
    mark_windows
    click_at $((wx + 646)) $((wy + 496))
    chooser=$(wait_new_window) || fail "the folder chooser did not open"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 30 "$1"
    xdotool key Return
    # Return enters the folder (the chooser stays) or chooses it (the chooser goes).
    wait_screen_still
    window_geometry "$chooser" >/dev/null && xdotool key Return
    wait_window_gone "$chooser" || fail "the folder chooser stays open"
    focus_window "$win" || fail "the window does not take the keyboard after the folder chooser"
}

# Bulk Erase into the photo folder itself, where a dated photo bears the name of one.jpg's output:
# Proceed is refused with a message (a window of its own), Return closes it, and no photo changes.
cp "$photos/one.jpg" "$photos/one_R.jpg" || fail "could not make one_R.jpg"
sums=$(cd "$photos" && md5sum ./*.jpg)
digiphoto k '^Bulk Erase EXIF Data$'
wx=$X
wy=$Y
choose_target "$photos"
mark_windows
click_at $((wx + 525)) $((wy + 552)) # Proceed
message=$(wait_new_window) || fail "Proceed into the photo folder showed no message"
wait_screen_still && keep erase-refused.png
xdotool key --clearmodifiers Return # the refusal's OK (a question's Yes, were one asked instead)
wait_window_gone "$message" || fail "the refusal stays open"
[ "$(cd "$photos" && md5sum ./*.jpg)" = "$sums" ] || fail "a photo of the photo folder changed: $(ls "$photos")"
xdotool search --onlyvisible --name '^Bulk Erase EXIF Data$' >/dev/null 2>&1 || fail "the erase window closed"
click_at $((wx + 621)) $((wy + 552)) # Exit
wait_window_gone "$win" || fail "the erase window stays open after Exit"
rm -f "$photos/one_R.jpg"

digiphoto s '^Stamp Photos With EXIF Dates'
wx=$X
wy=$Y
choose_target "$target"
wait_screen_still && keep stamp-window.png
# Proceed, then Yes to the question.
mark_windows
click_at $((wx + 525)) $((wy + 552))
answer_question Return "before the stamping"
_stamped() { ls "$target"/*_S.jpg >/dev/null 2>&1 && [ "$(ls "$target" | wc -l)" -ge 2 ]; }
wait_until _stamped
count_box=$(wait_question) || fail "no message counting the stamps"
wait_screen_still && keep stamp-done.png
[ -f "$target/one_S.jpg" ] && [ -f "$target/two_S.jpg" ] || fail "the stamped copies were not written: $(ls "$target")"
[ -f "$target/plain_S.jpg" ] && fail "the photo without EXIF was stamped"
for name in one two; do
    [ "$(exiftool -s -EXIF:all "$photos/$name.jpg")" = "$(exiftool -s -EXIF:all "$target/${name}_S.jpg")" ] ||
        fail "$name: the copy's EXIF tags differ from the photo's"
done
# The date in white at the lower left of the red copy: white pixels there, none at the top.
white_at() {
    convert "$1" -crop "$2" +repage -fuzz 25% -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}
low=$(white_at "$target/one_S.jpg" 150x40+10+240)
high=$(white_at "$target/one_S.jpg" 380x200+10+10)
[ "${low:-0}" -ge 40 ] && [ "${high:-1}" -eq 0 ] || fail "no date at the lower left of one_S.jpg ($low white pixels there, $high above)"
xdotool key --clearmodifiers Return # the message counting the stamps
wait_window_gone "$count_box" || fail "the message counting the stamps stays open"
xdotool search --onlyvisible --name 'Stamp Photos With' >/dev/null 2>&1 || fail "the window closed with the message"
click_at $((wx + 621)) $((wy + 552)) # Exit
wait_window_gone "$win" || fail "the stamp window stays open after Exit"

# Read EXIF Data: the browser lists the pictures folder; the first photo is chosen with a click
# on the file list, its tags show, then Load hands it to a document.
digiphoto r '^EXIF Data$'
wx=$X
wy=$Y
# The file list holds one.jpg, plain.jpg, two.jpg: the first row.
click_at $((wx + 60)) $((wy + 190))
# The tag list must show dark text (the tags) in its area.
_tags_shown() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    dark=$(convert "$work/shot.png" -crop "420x200+$((wx + 240))+$((wy + 12))" +repage -colorspace gray \
        -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "${dark:-0}" -ge 200 ]
}
wait_until _tags_shown || fail "the EXIF list shows no tags ($dark dark pixels)"
wait_screen_still && keep exif-data.png
click_at $((wx + 120)) $((wy + 316)) # Load to editing screen and exit
read -r bw bh bx by < <(wait_red_photo 200) || { keep load-failed.png; fail "the photo did not open in a document"; }
import -window root "$work/shot.png" 2>/dev/null && keep loaded.png
xdotool search --onlyvisible --name '^EXIF Data$' >/dev/null 2>&1 && fail "the EXIF window is still open"
file_exit "$main"
answer_until_gone n || fail "the process is still running after File > Exit"

# The stamped copy in a document: its date at the lower left shows on the screen.
"$program" "$target/one_S.jpg" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window for the copy"
read -r bw bh bx by < <(wait_red_photo 200) || fail "the stamped copy did not open"
# The document window maximised (a double click on its title bar) shows the whole photo.
xdotool mousemove $((bx + 60)) $((by - 16)) click --repeat 2 --delay 120 1
read -r bw bh bx by < <(wait_red_photo 390) || { import -window root "$work/shot.png"; keep copy-failed.png; fail "the whole copy does not show"; }
wait_screen_still && keep copy-opened.png
shown=$(white_at "$work/shot.png" "150x40+$((bx + 6))+$((by + bh - 56))")
[ "${shown:-0}" -ge 40 ] || fail "the copy's date does not show at its lower left ($shown white pixels)"
file_exit "$main"
answer_until_gone n || fail "the process is still running after File > Exit"
echo "passed"
exit 0
