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
sleep 0.5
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
window_named() {
    local id=""
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) && [ -n "$id" ] && break
        sleep 0.2
    done
    echo "$id"
}

# File > Import > Allow Crop Image.
focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers ctrl+b
win=$(window_named '^Import Into Icon - Crop image$')
[ -n "$win" ] || fail "the import window did not open"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X
wy=$Y
mark_windows
click_at $((wx + 67)) $((wy + 17)) # Open
type_into_new_dialog "$work/picture.png"
sleep 1.5
# The picture's blue frames it: its box, grown back by the eroded pixel, is the picture.
read -r bw bh bx by < <(colour_box '#0000ff')
[ "${bw:-0}" = 198 ] && [ "${bh:-0}" = 158 ] || fail "the picture is not shown (${bw:-?} x ${bh:-?})"
ox=$((bx - 1))
oy=$((by - 1))
xdotool mousemove $((ox + 60)) $((oy + 40))
sleep 0.3
xdotool mousedown 1
for step in 4 8 12 16 20 24 28 31; do
    xdotool mousemove $((ox + 60 + step)) $((oy + 40 + step))
    sleep 0.05
done
sleep 0.3
xdotool mouseup 1
sleep 0.5
click_at $((wx + 137)) $((wy + 17)) # Import
for _ in $(seq 25); do
    xdotool search --onlyvisible --name '^Import Into Icon' >/dev/null 2>&1 || break
    sleep 0.2
done
sleep 1
# A reminder about the alpha channel, when it is shown, is answered.
if xdotool search --onlyvisible --name '^Quillora$' >/dev/null 2>&1; then
    xdotool key Return
    sleep 0.5
fi
# The canvas shows the imported red at the editor's zoom: a block far larger than the icon's 16.
read -r rw rh _ < <(colour_box '#ff0000')
import -window root "$work/editor.png" 2>/dev/null
[ -n "$keep_editor" ] && cp "$work/editor.png" "$keep_editor"
[ "${rw:-0}" -ge 60 ] && [ "${rh:-0}" -ge 120 ] || fail "the canvas does not show the imported red (${rw:-?} x ${rh:-?})"

# Alpha > View/Edit/Create Alpha Channel.
focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers alt+l
sleep 0.6
xdotool key --clearmodifiers Return
alpha=$(window_named '^View/Edit/Create Alpha Channel$')
[ -n "$alpha" ] || fail "the alpha window did not open"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$alpha")"
ax=$X
ay=$Y
# Ten steps down: 255 - 170 = 85. The step-down image lies in the edit panel.
for _ in $(seq 10); do
    click_at $((ax + 450 + 47)) $((ay + 198 + 65))
done
# The display of a 32 x 32 icon: 384 x 384 in 12-pixel cells inside its frame (moved 8 pixels for
# a small icon); its red cells, the left half, found on the screen there.
read -r dw dh dx dy < <(colour_box '#ff0000' 404 404 $((ax + 18)) $((ay + 48)))
[ "${dw:-0}" -ge 180 ] && [ "${dh:-0}" -ge 370 ] ||
    fail "the alpha window shows no red half (${dw:-?} x ${dh:-?})"
# Cell (2, 2) of the red half.
click_at $((dx - 1 + 2 * 12 + 6)) $((dy - 1 + 2 * 12 + 6))
sleep 0.5
import -window root "$work/alpha.png" 2>/dev/null
[ -n "$keep_alpha" ] && cp "$work/alpha.png" "$keep_alpha"
click_at $((ax + 450 + 2 * 76 + 34)) $((ay + 580 + 22)) # Save
sleep 0.8
xdotool key Return # Yes: update the alpha values
for _ in $(seq 25); do
    xdotool search --onlyvisible --name '^View/Edit/Create Alpha Channel$' >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name '^View/Edit/Create Alpha Channel$' >/dev/null 2>&1 &&
    fail "the alpha window stayed open"
sleep 0.5

# File > Save As.
focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers ctrl+t
dialog=$(window_named 'Save')
[ -n "$dialog" ] || fail "no save dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/out.ico"
sleep 0.2
xdotool key --clearmodifiers Return
for _ in $(seq 30); do
    [ -s "$work/out.ico" ] && break
    sleep 0.2
done
[ -s "$work/out.ico" ] || fail "nothing was saved"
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
xdotool key --clearmodifiers alt+f
sleep 0.6
xdotool key --clearmodifiers r
sleep 0.4
xdotool key --clearmodifiers i
win=$(window_named '^Import Into Icon - Import whole image')
[ -n "$win" ] || fail "the import window did not open for the whole image"
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$win")"
mark_windows
click_at $((X + 67)) $((Y + 17)) # Open
type_into_new_dialog "$work/whole.png"
sleep 1.5
click_at $((X + 137)) $((Y + 17)) # Import
for _ in $(seq 25); do
    xdotool search --onlyvisible --name '^Import Into Icon' >/dev/null 2>&1 || break
    sleep 0.2
done
sleep 1
if xdotool search --onlyvisible --name '^Quillora$' >/dev/null 2>&1; then
    xdotool key Return
    sleep 0.5
fi
focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers ctrl+t
dialog=$(window_named 'Save')
[ -n "$dialog" ] || fail "no save dialog for the whole image"
xdotool windowfocus --sync "$dialog" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/whole.ico"
sleep 0.2
xdotool key --clearmodifiers Return
for _ in $(seq 30); do
    [ -s "$work/whole.ico" ] && break
    sleep 0.2
done
[ -s "$work/whole.ico" ] || fail "the whole image was not saved"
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
