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

# File > Open ...., the real dialog takes the path; the picker comes up, settled with the keyboard:
# its id in $picker, its client's corner in $px $py.
open_picker() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    open_menu "$main" f || fail "the File menu did not open${1:-}"
    mark_windows
    xdotool key o
    type_into_new_dialog "$work/three.ico"
    picker=$(wait_dialog 'Multi-Icon File') || fail "File > Open of a three-image icon did not show the picker${1:-}"
    eval "$(xdotool getwindowgeometry --shell "$picker")"
    px=$X
    py=$Y
}
# The preview (200 pixels square at 350, 50 of the picker) shows the item of SIZE pixels in COLOUR
# (hex) in its middle, where the picker puts it once it has drawn it.
_preview_shows() { # COLOUR SIZE
    local w h x y
    import -window root "$work/shot.png" 2>/dev/null || return 1
    read -r w h x y < <(convert "$work/shot.png" -crop 200x200+$((px + 350))+$((py + 50)) +repage -fill black \
        +opaque "#$1" -fill white -opaque "#$1" -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    seen="${w:-?}x${h:-?}+${x:-?}+${y:-?}"
    [ "${w:-0}" = "$2" ] && [ "${h:-0}" = "$2" ] && [ "$x" -ge $((90 - $2 / 2)) ] && [ "$y" -ge $((90 - $2 / 2)) ]
}

open_picker
# The preview shows the row chosen first, the 32 x 32 green item.
wait_until _preview_shows 00ff00 32 || fail "the picker's preview does not show the 32 x 32 item (green box $seen)"
[ -n "$keep_picker" ] && cp "$work/shot.png" "$keep_picker"

# A click in the list, End for the last row (48 x 48), then "Select" once the preview shows it.
click_at $((px + 60)) $((py + 58))
xdotool key End
wait_until _preview_shows 0000ff 48 || fail "End does not show the 48 x 48 item in the preview (blue box $seen)"
click_at $((px + 398)) $((py + 276))
wait_window_gone "$picker" || fail "the picker is still open"

# The document shows the blue 48 x 48 image.
box=""
_blue_image_shown() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    box=$(convert "$work/shot.png" -fill black +opaque '#0000ff' -fill white -opaque '#0000ff' -format '%@' info: 2>/dev/null)
    case "$box" in 48x48+*) return 0 ;; esac
    return 1
}
wait_until _blue_image_shown || fail "the document does not show the 48 x 48 image (blue box ${box:-none})"
[ -n "$keep_opened" ] && cp "$work/shot.png" "$keep_opened"

# Split save from the picker opened again: the real folder dialog, the question, the count.
open_picker " the second time"
mkdir -p "$work/split"
mark_windows
click_at $((px + 208)) $((py + 320))
type_into_new_dialog "$work/split"
also_marked "$dialog"
question=$(wait_new_window) || fail "no question came after the folder was chosen"
also_marked "$question"
xdotool key --clearmodifiers Return # "Proceed?": Yes
result=$(wait_new_window) || fail "no count came after Yes"
xdotool key --clearmodifiers Return # "3 file(s) saved."
wait_window_gone "$result" || fail "the count stays open after OK"
count=$(ls "$work/split" | wc -l)
[ "$count" = 3 ] || fail "the split save wrote $count files: $(ls "$work/split" | tr '\n' ' ')"
for f in 00_three_16x16_8bpp.ico 01_three_32x32_8bpp.ico 02_three_48x48_32bpp.ico; do
    [ "$(icotool -l "$work/split/$f" 2>/dev/null | wc -l)" = 1 ] || fail "icotool does not list $f with one entry"
done
window_geometry "$picker" >/dev/null || fail "the picker closed during the split save"
click_at $((px + 502)) $((py + 276)) # Close
wait_window_gone "$picker" || fail "Close did not close the picker"
file_exit "$main"
# A document may ask about nothing: the images were only opened.
wait_gone || fail "the process is still running after File > Exit"
echo "passed"
exit 0
