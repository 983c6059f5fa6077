#!/usr/bin/env bash
# Starts the real program on a private X display and runs two image operations as a user does:
# Icon Editor > Open ICO/CUR (Ctrl+I) opens a 32 x 32 icon made by icotool, Effects > Grayscale
# shows its preview at 1:1 (the red quarter in grey 76) and a real click on Proceed applies it,
# File > Save As (Ctrl+T) saves it, Effects > Resize shows its preview, the size list is opened with a
# click and " 64 x 64" chosen from the keyboard, a click on Proceed resizes, a second Save As saves,
# and icotool reads a 64 x 64 icon in greys. Then Effects > Image For Disabled Button shows its
# preview (the greys turned mid-grey) and Proceed applies it: icotool reads mid-grey quarters with
# the white copy one pixel down and right; Effects > Auto-Draw Sphere and Proceed, answered Yes,
# replace the icon with a blue sphere on a transparent surround; Effects > Reduce Colors Used >
# Confine To Mono and Proceed give an icon that icotool lists at 1 bit per pixel.
# Usage: IconEffects_xvfb.sh PATH-TO-quillora [SCREEN.png]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or icotool. With the second argument the screen with the grayscale panel's
# preview is kept there, and the disabled-button and sphere panels' screens beside it
# (SCREEN-disabled.png, SCREEN-sphere.png, SCREEN-mono.png).
set -u

program=${1:?usage: $0 path-to-quillora [preview.png]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
trap cleanup EXIT

start_with_quarters

# The box of a colour in the operation panel below the icon previews (in the canvas column with a
# second argument "all"; both from the editor's client corner $ex $ey), its areas shrunk by one pixel all round so that text strokes drop out:
# "w h x y".
colour_box() {
    local crop ox=$ex oy=$((ey + 200))
    [ "${2:-}" = all ] && ox=$((ex + 420)) oy=$ey
    crop=420x824+$ox+$oy
    [ "${2:-}" = all ] && crop=860x1024+$ox+$oy
    import -window root "$work/shot.png" 2>/dev/null &&
        convert "$work/shot.png" -crop "$crop" +repage -fill black +opaque "$1" -fill white -opaque "$1" \
            -morphology Erode Square:1 -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p' |
        awk -v ox="$ox" -v oy="$oy" '{ print $1, $2, $3 + ox, $4 + oy }'
}
# Waits for a box of the colour between min and max pixels wide and high (where: as colour_box).
_box_between() {
    read -r bw bh bx by < <(colour_box "$1" "${4:-}")
    [ "${bw:-0}" -ge "$2" ] && [ "${bw:-0}" -le "$3" ] && [ "${bh:-0}" -ge "$2" ] && [ "${bh:-0}" -le "$3" ]
}
wait_box() { wait_until _box_between "$@"; }
menu() {
    open_menu "$editor" c || fail "the Effects menu did not open"
    xdotool key --clearmodifiers "$1"
}
# The operation panel's area and the canvas column, noted before a step that changes them.
note_panel() { note_area "$ex" $((ey + 200)) 420 824; }
note_canvas() { note_area $((ex + 420)) "$ey" 860 1024; }
# A click on Proceed at X Y, and the wait until the canvas shows the operation's result.
proceed_at() {
    note_canvas
    click_at "$1" "$2"
    wait_area_changed || fail "Proceed did not change the canvas ($3)"
}
save_as() {
    mark_windows
    xdotool key --clearmodifiers ctrl+t
    dialog=$(wait_new_window) || fail "no save dialog"
    type_over "$1" "$dialog"
    wait_file "$1" || fail "nothing was saved to $1"
}

# Effects > Grayscale: the preview, 32 x 32 at 1:1, shows the red quarter as grey 76 (16 x 16) while
# the canvas keeps its red.
menu g
wait_box '#4c4c4c' 14 14 || fail "no 16 x 16 grey quarter in the preview (${bw:-?} x ${bh:-?})"
sx=$((bx - 1))
sy=$((by - 1))
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
read -r rw _ < <(colour_box '#ff0000' all)
[ "${rw:-0}" -ge 100 ] || fail "the canvas lost its red before Proceed"
# Proceed lies 34 pixels left of the sample's left edge and 156 below its top.
click_at $((sx - 34)) $((sy + 156))
wait_box '#4c4c4c' 180 192 all || fail "Proceed did not turn the canvas's red quarter grey (${bw:-?} x ${bh:-?})"
save_as "$work/grey.ico"

# Effects > Resize: the preview of the 32 x 32 size sits where the sample was; the size list lies
# 26 pixels left of it and 110 above; " 64 x 64" is two entries down.
menu z
wait_box '#4c4c4c' 14 14 || fail "no resize preview (${bw:-?} x ${bh:-?})"
# The click gives the size box the keyboard (its frame turns to the focus colour).
note_area $((bx - 1 - 26 + 36)) $((by - 1 - 110 - 14)) 28 28
click_at $((bx - 1 - 26)) $((by - 1 - 110))
wait_area_changed || fail "the size box does not take the keyboard"
xdotool key --clearmodifiers Down Down Return
wait_box '#4c4c4c' 26 32 || fail "the preview did not grow to 64 x 64 (${bw:-?} x ${bh:-?})"
px=$((bx - 1))
py=$((by - 1))
# The 64 x 64 preview is centred on the same spot: Proceed lies 18 left of it and 172 below its top.
proceed_at $((px - 18)) $((py + 172)) "resize"
saved="$work/grey64.ico"
save_as "$saved"
icotool -l "$saved" | grep -q -- '--width=64 --height=64' || fail "icotool does not read a 64 x 64 icon: $(icotool -l "$saved")"
icotool -x -o "$work/back.png" "$saved" || fail "icotool could not extract the saved icon"
rgba() { convert "$work/back.png" -format "%[fx:int(255*u.r+0.5)] %[fx:int(255*u.g+0.5)] %[fx:int(255*u.b+0.5)] %[fx:int(255*u.a+0.5)]" \
    -crop 1x1+"$1"+"$2" info: 2>/dev/null; }
[ "$(rgba 5 5)" = "76 76 76 255" ] || fail "the saved red quarter is $(rgba 5 5), not grey 76"
[ "$(rgba 50 5)" = "150 150 150 255" ] || fail "the saved green quarter is $(rgba 50 5), not grey 150"
[ "$(rgba 5 50)" = "29 29 29 255" ] || fail "the saved blue quarter is $(rgba 5 50), not grey 29"
[ "$(rgba 60 60 | cut -d' ' -f4)" = 0 ] || fail "the saved pixel (60, 60) is not transparent: $(rgba 60 60)"

# Effects > Image For Disabled Button: the 64 x 64 preview shows the three grey quarters in mid-grey;
# its panel lays the sample out as the resize panel does, so Proceed lies at the same offsets.
menu d
wait_box '#808080' 58 64 || fail "no 64 x 64 mid-grey disabled-button preview (${bw:-?} x ${bh:-?})"
dx=$((bx - 1))
dy=$((by - 1))
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}-disabled.png"
proceed_at $((dx - 18)) $((dy + 172)) "image for disabled button"
disabled="$work/disabled.ico"
save_as "$disabled"
icotool -x -o "$work/disabled.png" "$disabled" || fail "icotool could not extract the disabled-button icon"
cp "$work/disabled.png" "$work/back.png"
[ "$(rgba 5 5)" = "128 128 128 255" ] || fail "the disabled red quarter is $(rgba 5 5), not mid-grey"
[ "$(rgba 50 5)" = "128 128 128 255" ] || fail "the disabled green quarter is $(rgba 50 5), not mid-grey"
[ "$(rgba 40 32)" = "255 255 255 255" ] || fail "no white copy below the green quarter: $(rgba 40 32)"
[ "$(rgba 32 40)" = "255 255 255 255" ] || fail "no white copy right of the blue quarter: $(rgba 32 40)"
[ "$(rgba 50 50 | cut -d' ' -f4)" = 0 ] || fail "the pixel (50, 50) is not transparent: $(rgba 50 50)"

# Effects > Auto-Draw Sphere: the preview sits where the disabled-button sample was; Proceed asks
# whether to replace the icon, and Return answers Yes.
note_panel
menu s
wait_menu_closed && wait_area_changed || fail "Auto-Draw Sphere shows no panel"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}-sphere.png"
# The canvas in greys until the sphere is drawn: a good part of it blue then.
_canvas_blue() {
    import -window root "$work/shot.png" 2>/dev/null &&
        [ "$(convert "$work/shot.png" -crop 860x1024+$((ex + 420))+"$ey" +repage -scale 25% \
            -fx 'b - r > 0.3 && b - g > 0.3' -format '%[fx:int(mean * w * h)]' info: 2>/dev/null)" -ge 400 ]
}
_canvas_blue && fail "the canvas is blue before the sphere is drawn"
mark_windows
click_at $((dx - 18)) $((dy + 172))
answer_question Return "on Proceed of Auto-Draw Sphere"
wait_until _canvas_blue || fail "the canvas does not show the sphere"
sphere="$work/sphere.ico"
save_as "$sphere"
icotool -x -o "$work/back.png" "$sphere" || fail "icotool could not extract the sphere icon"
[ "$(rgba 0 0 | cut -d' ' -f4)" = 0 ] || fail "the sphere's corner (0, 0) is not transparent: $(rgba 0 0)"
read -r sr sg sb sa < <(rgba 40 40)
[ "$sa" = 255 ] && [ "$sb" -gt "$sr" ] || fail "the sphere's pixel (40, 40) is not opaque blue: $sr $sg $sb $sa"

# Effects > Reduce Colors Used > Confine To Mono: the submenu opens with its access key, Proceed at the
# same offsets; icotool lists the saved icon at 1 bit per pixel.
note_panel
menu l
wait_submenu || fail "the Reduce Colors Used submenu did not open"
xdotool key --clearmodifiers m
wait_menu_closed && wait_area_changed || fail "Confine To Mono shows no panel"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}-mono.png"
proceed_at $((dx - 18)) $((dy + 172)) "confine to mono"
mono="$work/mono.ico"
save_as "$mono"
icotool -l "$mono" | grep -q -- '--bit-depth=1' || fail "icotool does not list a 1-bit icon: $(icotool -l "$mono")"
icotool -x -o "$work/back.png" "$mono" || fail "icotool could not extract the mono icon"
[ "$(rgba 0 0 | cut -d' ' -f4)" = 0 ] || fail "the mono corner (0, 0) is not transparent: $(rgba 0 0)"
read -r mr mg mb ma < <(rgba 40 40)
[ "$ma" = 255 ] && [ "$mr" = "$mg" ] && [ "$mg" = "$mb" ] && { [ "$mr" = 0 ] || [ "$mr" = 255 ]; } ||
    fail "the mono pixel (40, 40) is not black or white: $mr $mg $mb $ma"
echo "greyed, resized, disabled-button image, sphere and mono saved: $saved, $disabled, $sphere, $mono"
exit 0
