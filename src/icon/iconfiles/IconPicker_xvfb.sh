#!/usr/bin/env bash
# Starts the real program on a private X display and opens a three-image icon (16 x 16 red, 32 x 32
# green, 48 x 48 blue, made by icotool) with File > Open and the real open dialog, as a user does:
# the document window shows the entry picker "Multi-Icon File"; a click in its list, End (the last
# row, 48 x 48) and a click on "Select" open that image, which the screen shows as a blue square of
# 48 pixels. Opened again, the picker's split save writes one file per row into a folder chosen in the
# real folder dialog; icotool lists each with its one entry.
# Usage: IconPicker_xvfb.sh PATH-TO-quillora [PICKER.png [OPENED.png]]. Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick or icotool. With more arguments the screens with the picker and with the
# opened image are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [picker.png [opened.png]]}
keep_picker=${2:-}
keep_opened=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
app_err="$work/app.err"
trap cleanup EXIT

for s in "16 #ff0000" "32 #00ff00" "48 #0000ff"; do
    read -r size colour <<<"$s"
    convert -size "${size}x${size}" xc:"$colour" PNG32:"$work/s$size.png" || fail "could not make the pictures"
done
icotool -c -o "$work/three.ico" -b 8 "$work/s16.png" -b 8 "$work/s32.png" -b 32 "$work/s48.png" ||
    fail "icotool could not make the icon"

"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
sleep 0.5

# File > Open ...., the real dialog takes the path; the picker comes up. Prints its window id.
open_picker() {
    local picker=""
    focus_window "$main" || fail "the window $main does not take the keyboard"
    xdotool key --clearmodifiers alt+f
    sleep 0.5
    xdotool key o
    sleep 1.5
    xdotool type --delay 20 "$work/three.ico"
    sleep 0.3
    xdotool key Return
    for _ in $(seq 50); do
        picker=$(xdotool search --onlyvisible --name '^Multi-Icon File$' 2>/dev/null | head -n1) &&
            [ -n "$picker" ] && { echo "$picker"; return 0; }
        sleep 0.2
    done
    return 1
}

picker=$(open_picker) || fail "File > Open of a three-image icon did not show the picker"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$picker")"
px=$X
py=$Y
import -window root "$work/shot.png" 2>/dev/null
[ -n "$keep_picker" ] && cp "$work/shot.png" "$keep_picker"
# The preview shows the row chosen first, the 32 x 32 green item.
green=$(convert "$work/shot.png" -crop 200x200+$((px + 350))+$((py + 50)) +repage -fill black +opaque '#00ff00' \
    -fill white -opaque '#00ff00' -format '%@' info: 2>/dev/null)
case "$green" in 32x32+*) ;; *) fail "the picker's preview does not show the 32 x 32 item (green box $green)" ;; esac

# A click in the list, End for the last row (48 x 48), then "Select".
click_at $((px + 60)) $((py + 58))
xdotool key End
sleep 0.5
click_at $((px + 398)) $((py + 276))
for _ in $(seq 30); do
    xdotool search --onlyvisible --name '^Multi-Icon File$' >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name '^Multi-Icon File$' >/dev/null 2>&1 && fail "the picker is still open"

# The document shows the blue 48 x 48 image.
found=""
for _ in $(seq 30); do
    import -window root "$work/shot.png" 2>/dev/null
    box=$(convert "$work/shot.png" -fill black +opaque '#0000ff' -fill white -opaque '#0000ff' -format '%@' info: 2>/dev/null)
    case "$box" in 48x48+*) found=1; break ;; esac
    sleep 0.2
done
[ -n "$found" ] || fail "the document does not show the 48 x 48 image (blue box ${box:-none})"
[ -n "$keep_opened" ] && cp "$work/shot.png" "$keep_opened"

# Split save from the picker opened again: the real folder dialog, the question, the count.
picker=$(open_picker) || fail "the picker did not come up the second time"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$picker")"
px=$X
py=$Y
mkdir -p "$work/split"
mark_windows
click_at $((px + 208)) $((py + 320))
type_into_new_dialog "$work/split"
sleep 1.5
xdotool key Return # "Proceed?": Yes
sleep 1
xdotool key Return # "3 file(s) saved."
sleep 0.5
count=$(ls "$work/split" | wc -l)
[ "$count" = 3 ] || fail "the split save wrote $count files: $(ls "$work/split" | tr '\n' ' ')"
for f in 00_three_16x16_8bpp.ico 01_three_32x32_8bpp.ico 02_three_48x48_32bpp.ico; do
    [ "$(icotool -l "$work/split/$f" 2>/dev/null | wc -l)" = 1 ] || fail "icotool does not list $f with one entry"
done
picker=$(xdotool search --onlyvisible --name '^Multi-Icon File$' 2>/dev/null | head -n1)
[ -n "$picker" ] || fail "the picker closed during the split save"
eval "$(xdotool getwindowgeometry --shell "$picker")"
click_at $((X + 502)) $((Y + 276)) # Close
sleep 1
xdotool key Escape
sleep 0.3
file_exit "$main"
sleep 1
# A document may ask about nothing: the images were only opened.
wait_gone || fail "the process is still running after File > Exit"
echo "passed"
exit 0
