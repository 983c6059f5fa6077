#!/usr/bin/env bash
# Starts the real program on a private X display and imports a picture region into the icon editor,
# then edits its alpha, as a user does: Icon Editor > Open ICO/CUR (Ctrl+I) opens an icon, File >
# Import > Allow Crop Image (Ctrl+B) opens the maximised import window, Open types a 200 x 160 PNG
# into the real open dialog, a 32 x 32 region (red opaque, green at alpha 128) is framed with a real
# drag and Import takes it into the editor, whose canvas shows the red. Alpha > View/Edit/Create
# Alpha Channel opens the alpha window: ten steps down take the value to 85, a real click paints one
# red cell, Save and Yes hand it back; File > Save As writes the icon, and icotool reads 32 x 32 at
# 32 bits with the painted alpha, the green at 128 and the red opaque. Last, File > Import > Import
# Whole Image takes a 64 x 64 PNG into a 32 x 32 icon that icotool reads back.
# Usage: IconImportAlpha_xvfb.sh PATH-TO-quillora [EDITOR.png [ALPHA.png]]. Exits 77 (skipped)
# without Xvfb, xdotool, ImageMagick or icotool. The optional paths keep the screens of the editor
# after the import and of the alpha window after the painting.
set -u

program=${1:?usage: $0 path-to-quillora [editor.png [alpha.png]]}
keep_editor=${2:-}
keep_alpha=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
app_err="$work/app.err"
trap cleanup EXIT

convert -size 32x32 xc:none -fill '#ff0000' -draw 'rectangle 0,0 15,15' PNG32:"$work/start.png" ||
    fail "could not make the icon"
icotool -c -o "$work/start.ico" "$work/start.png" || fail "icotool could not make the icon"
# The picture: blue, with the region at (60, 40): its left half red, its right half green at alpha 128.
convert -size 200x160 xc:'#0000ff' -fill '#ff0000' -draw 'rectangle 60,40 75,71' \
    \( -size 16x32 xc:'rgba(0,255,0,0.50196)' \) -geometry +76+40 -compose Copy -composite \
    PNG32:"$work/picture.png" || fail "could not make the picture"

"$program" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
open_icon "$work/start.ico"

# The box of a colour on the screen (or in the part W H X Y of it), its area shrunk by one pixel
# all round: "w h x y" in screen pixels.
colour_box() {
    local crop="${2:-1280} ${3:-1024} ${4:-0} ${5:-0}"
    read -r cw ch cx cy <<<"$crop"
    import -window root "$work/shot.png" 2>/dev/null &&
        convert "$work/shot.png" -crop "${cw}x${ch}+${cx}+${cy}" +repage -fill black +opaque "$1" \
            -fill white -opaque "$1" -morphology Erode Square:1 -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p' |
        awk -v ox="$cx" -v oy="$cy" '{ print $1, $2, $3 + ox, $4 + oy }'
}
# True when the colour's box (colour_box COLOUR ...) is W x H: for wait_until.
box_is() {
    local want="$1 $2" bw bh
    shift 2
    read -r bw bh _ < <(colour_box "$@")
    [ "${bw:-0} ${bh:-0}" = "$want" ]
}
# The visible window matching PATTERN, once it keeps its place and has the keyboard; its id printed.
window_ready() {
    local id
    id=$(wait_window "$1") || return 1
    wait_settled "$id" && focus_window "$id" || return 1
    echo "$id"
}
# Answers the reminder the editor gives after an import (on by default in a fresh home): the import
# window WIN gone first, the reminder answered once it stands with the keyboard, then gone, and the
# editor has the keyboard again (no window of the program holds it any more).
import_taken() {
    wait_window_gone "$1" || fail "the import window stayed open${2:-}"
    answer_question Return "after the import${2:-}"
    focus_window "$editor" || fail "the editor does not take the keyboard back after the reminder${2:-}"
}

# File > Import > Allow Crop Image.
focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers ctrl+b
win=$(window_ready '^Import Into Icon - Crop image$') || fail "the import window did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X
wy=$Y
mark_windows
click_at $((wx + 67)) $((wy + 17)) # Open
type_into_new_dialog "$work/picture.png"
# The picture's blue frames it: its box, grown back by the eroded pixel, is the picture.
wait_until box_is 198 158 '#0000ff' || { read -r bw bh _ < <(colour_box '#0000ff')
    fail "the picture is not shown (${bw:-?} x ${bh:-?})"; }
read -r bw bh bx by < <(colour_box '#0000ff')
ox=$((bx - 1))
oy=$((by - 1))
# The region's frame is drawn over the picture once the program has taken the drag.
note_area $((ox + 50)) $((oy + 30)) 52 52
drag $((ox + 60)) $((oy + 40)) $((ox + 91)) $((oy + 71))
wait_area_changed || fail "no region is framed after the drag"
mark_windows
click_at $((wx + 137)) $((wy + 17)) # Import
# The reminder about the alpha channel.
import_taken "$win"
# The canvas shows the imported red at the editor's zoom: a block far larger than the icon's 16.
red_canvas() {
    read -r rw rh _ < <(colour_box '#ff0000')
    [ "${rw:-0}" -ge 60 ] && [ "${rh:-0}" -ge 120 ]
}
wait_until red_canvas
import -window root "$work/editor.png" 2>/dev/null
[ -n "$keep_editor" ] && cp "$work/editor.png" "$keep_editor"
[ "${rw:-0}" -ge 60 ] && [ "${rh:-0}" -ge 120 ] || fail "the canvas does not show the imported red (${rw:-?} x ${rh:-?})"

# Alpha > View/Edit/Create Alpha Channel.
focus_window "$editor" || fail "the window $editor does not take the keyboard"
open_menu "$editor" l || fail "the Alpha menu did not open"
xdotool key --clearmodifiers Return
alpha=$(window_ready '^View/Edit/Create Alpha Channel$') || fail "the alpha window did not open"
eval "$(xdotool getwindowgeometry --shell "$alpha")"
ax=$X
ay=$Y
# Ten steps down: 255 - 170 = 85. The step-down image lies in the edit panel.
for _ in $(seq 10); do
    click_at $((ax + 450 + 47)) $((ay + 198 + 65))
done
# The display of a 32 x 32 icon: 384 x 384 in 12-pixel cells inside its frame (moved 8 pixels for
# a small icon); its red cells, the left half, found on the screen there.
red_half() {
    read -r dw dh dx dy < <(colour_box '#ff0000' 404 404 $((ax + 18)) $((ay + 48)))
    [ "${dw:-0}" -ge 180 ] && [ "${dh:-0}" -ge 370 ]
}
wait_until red_half ||
    fail "the alpha window shows no red half (${dw:-?} x ${dh:-?})"
# Cell (2, 2) of the red half: it shows its new alpha once painted.
note_area $((dx - 1 + 2 * 12 + 1)) $((dy - 1 + 2 * 12 + 1)) 10 10
click_at $((dx - 1 + 2 * 12 + 6)) $((dy - 1 + 2 * 12 + 6))
wait_area_changed || fail "the clicked cell of the alpha window does not change"
cp "$work/shot.png" "$work/alpha.png"
[ -n "$keep_alpha" ] && cp "$work/alpha.png" "$keep_alpha"
mark_windows
click_at $((ax + 450 + 2 * 76 + 34)) $((ay + 580 + 22)) # Save
answer_question Return "on Save of the alpha window" # Yes: update the alpha values
wait_window_gone "$alpha" || fail "the alpha window stayed open"

# File > Save As.
focus_window "$editor" || fail "the window $editor does not take the keyboard"
mark_windows
xdotool key --clearmodifiers ctrl+t
type_into_new_dialog "$work/out.ico"
wait_file "$work/out.ico" || fail "nothing was saved"
icotool -l "$work/out.ico" | grep -q -- '--width=32 --height=32 --bit-depth=32' ||
    fail "icotool lists: $(icotool -l "$work/out.ico")"
icotool -x -o "$work/back.png" "$work/out.ico" || fail "icotool could not extract the icon"
rgba() { convert "$work/back.png" -format "%[fx:int(255*u.r+0.5)] %[fx:int(255*u.g+0.5)] %[fx:int(255*u.b+0.5)] %[fx:int(255*u.a+0.5)]" \
    -crop 1x1+"$1"+"$2" info: 2>/dev/null; }
[ "$(rgba 2 2)" = "255 0 0 85" ] || fail "the painted pixel is $(rgba 2 2), not red at alpha 85"
[ "$(rgba 5 5)" = "255 0 0 255" ] || fail "the red pixel is $(rgba 5 5), not opaque red"
[ "$(rgba 25 10)" = "0 255 0 128" ] || fail "the green pixel is $(rgba 25 10), not green at alpha 128"

# File > Import > Import Whole Image: a 64 x 64 PNG (magenta, cyan and yellow quarters, the fourth
# transparent) into the default 32 x 32, saved again and read by icotool.
convert -size 64x64 xc:none -fill '#ff00ff' -draw 'rectangle 0,0 31,31' -fill '#00ffff' \
    -draw 'rectangle 32,0 63,31' -fill '#ffff00' -draw 'rectangle 0,32 31,63' PNG32:"$work/whole.png" ||
    fail "could not make the whole picture"
focus_window "$editor" || fail "the window $editor does not take the keyboard"
open_menu "$editor" f || fail "the File menu did not open"
xdotool key --clearmodifiers r
wait_submenu || fail "the Import submenu did not open"
xdotool key --clearmodifiers i
win=$(window_ready '^Import Into Icon - Import whole image') ||
    fail "the import window did not open for the whole image"
eval "$(xdotool getwindowgeometry --shell "$win")"
mark_windows
click_at $((X + 67)) $((Y + 17)) # Open
type_into_new_dialog "$work/whole.png"
# The picture shown at its size: the magenta quarter's 32 pixels, shrunk by one all round.
wait_until box_is 30 30 '#ff00ff' || fail "the whole picture is not shown"
mark_windows
click_at $((X + 137)) $((Y + 17)) # Import
import_taken "$win" " of the whole image"
focus_window "$editor" || fail "the window $editor does not take the keyboard"
mark_windows
xdotool key --clearmodifiers ctrl+t
type_into_new_dialog "$work/whole.ico"
wait_file "$work/whole.ico" || fail "the whole image was not saved"
# Without partly transparent pixels the picture goes in by its mask: four colours, stored at 8 bits.
icotool -l "$work/whole.ico" | grep -q -- '--width=32 --height=32 --bit-depth=8' ||
    fail "icotool lists the whole image as: $(icotool -l "$work/whole.ico")"
icotool -x -o "$work/back.png" "$work/whole.ico" || fail "icotool could not extract the whole image"
[ "$(rgba 5 5)" = "255 0 255 255" ] || fail "the magenta quarter is $(rgba 5 5)"
[ "$(rgba 26 5)" = "0 255 255 255" ] || fail "the cyan quarter is $(rgba 26 5)"
[ "$(rgba 5 26)" = "255 255 0 255" ] || fail "the yellow quarter is $(rgba 5 26)"
[ "$(rgba 26 26 | cut -d' ' -f4)" = 0 ] || fail "the transparent quarter is $(rgba 26 26)"
echo "imported, alpha edited and saved: $work/out.ico; whole image imported: $work/whole.ico"
exit 0
