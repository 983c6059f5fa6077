#!/usr/bin/env bash
# Starts the real program from a folder of pictures on a private X display, with an 8-bit picture,
# and checks that saving a palette moves no other window's start: Layer > Blend In opens with its
# folder tree and file list on the folder the program was started in (its one picture listed);
# the palette-256 button of the first swatch opens the colour chart's "Custom" panel, whose save
# button writes the palette through the real save dialog; Layer > Blend In then opens on the same
# folder, its tree and list as before (not in the hidden data folder where the save dialog once
# moved the program's working folder).
# Usage: BlendInFolder_xvfb.sh PATH-TO-quillora [SHOT-DIR]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With the second argument both Blend In screens are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot-dir]}
shots=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import compare
start_private_session
trap cleanup EXIT
app_err="$work/app.err"

mkdir -p "$work/start" "$work/palettes"
convert -size 40x30 xc:orange "$work/start/marker.png" || fail "could not make the marker picture"
make_photo "$work/photo.png"
convert "$work/photo.png" -colors 4 "$work/four.gif" || fail "could not make the GIF"
cd "$work/start" || fail "no start folder"
"$program" "$work/four.gif" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
wait_red_block >/dev/null || fail "the GIF's red block is not on the screen"

# blend_in NAME: opens Layer > Blend In, keeps its folder tree and file list (300 x 300 pixels of
# its client from 10, 266) as $work/NAME.png, and closes it.
blend_in() {
    local w g x y
    open_menu "$main" l || fail "the Layer menu did not open ($1)"
    xdotool key b
    w=$(wait_dialog 'Layer operation - Blend In') || fail "Blend In did not open ($1)"
    wait_screen_still
    g=$(window_geometry "$w")
    x=${g#*+} y=${x#*+} x=${x%%+*}
    convert "$work/shot.png" -crop "300x300+$((x + 10))+$((y + 266))" +repage "$work/$1.png" ||
        fail "could not crop Blend In's lists ($1)"
    keep "$1.png"
    xdotool key --clearmodifiers alt+F4
    wait_window_gone "$w" || fail "Blend In did not close ($1)"
}

blend_in before
# The start folder's one picture is listed: its name's dark pixels lie in the file list.
[ "$(convert "$work/before.png" -crop 280x100+2+120 +repage -threshold 50% -format '%[fx:mean<1?1:0]' info:)" = 1 ] ||
    fail "Blend In's file list is empty at the start"

# The colour chart's Custom panel (the palette-256 button "P" of the first swatch) and its save
# button, the last of the four at the panel's top right.
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"
click_at $((MX + 101)) $((MY + 267))
chart=$(wait_dialog 'Color Chart') || fail "the colour chart did not open"
eval "$(xdotool getwindowgeometry --shell "$chart" | sed 's/^/C/')"
mark_windows
click_at $((CX + 157)) $((CY + 12))
type_into_new_dialog "$work/palettes/four.pal"
wait_file "$work/palettes/four.pal" || fail "the palette was not saved"
wait_window_gone "$dialog" || fail "the save dialog stayed"
focus_window "$chart" && xdotool key --clearmodifiers alt+F4
wait_window_gone "$chart" || fail "the colour chart did not close"

blend_in after
diff=$(differing_pixels "$work/before.png" "$work/after.png")
[ "$diff" = 0 ] || fail "Blend In's folder tree and file list changed after the palette save ($diff pixels)"
echo "passed"
exit 0
