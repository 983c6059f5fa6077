#!/usr/bin/env bash
# Starts the real program on a private X display and takes a 32 x 32 icon with alpha through the
# file side of the icon editor as a user does: Icon Editor > Open ICO/CUR (Ctrl+I) opens it, File >
# Save As Cursor opens the "Save as cursor" panel, a click on canvas pixel (9, 3) picks the hotspot,
# Proceed (Alt+D) asks for the name in the real save dialog, and icotool lists the cursor with that
# hotspot and the icon's pixel there; File > Export > PNG writes a PNG whose alpha and pixels
# ImageMagick (libpng) reads; File > Print > Print Current Icon and Proceed print through the real
# print dialog to the PDF printer, and pdftoppm renders the page with the icon on it.
# Usage: IconCursor_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick, icotool or pdftoppm.
set -u

program=$(readlink -f "${1:?usage: $0 path-to-quillora [shot.png]}")
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool pdftoppm pdfinfo
start_private_session
trap cleanup EXIT

convert -size 32x32 xc:none -fill '#ff0000' -draw 'rectangle 0,0 15,15' -fill '#00ff00' \
    -draw 'rectangle 16,0 31,15' -fill '#0000ff' -draw 'rectangle 0,16 15,31' \
    -fill 'rgba(255,255,0,0.8)' -draw 'rectangle 16,16 23,23' PNG32:"$work/alpha.png" ||
    fail "could not make the picture"
icotool -c -b 32 -o "$work/alpha.ico" "$work/alpha.png" || fail "icotool could not make the icon"
cursor="$work/hot.cur"
exported="$work/exported.png"

cd "$work" || fail "no work folder"
"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
open_icon "$work/alpha.ico"
# The editor's reminder that the icon has alpha (shown by default): a question in front, neither the
# open dialog nor the editor, answered with Return.
also_marked "$dialog"
also_marked "$editor"
answer_question Return "about the icon's alpha"

canvas_red_quarter

# File > Save As Cursor, the hotspot by a click on pixel (9, 3), Proceed, the real save dialog.
# The panel (its corner at 146, 243 in the editor's client) blinks the hotspot's cell for a moment
# as it opens and after each pick. Nothing waits for a blink: a click on the canvas meanwhile picks
# its pixel all the same, Proceed stays enabled (its caption black), and a Proceed pressed during
# a blink is carried out when the blink is over. So the road waits for what lasts: the panel shown
# with Proceed enabled, the x list showing the clicked column; and it presses Proceed at once,
# most often while the pick's blink goes on.
px0=$((ex + 146)) py0=$((ey + 243))
# At least MIN in 10000 pixels of the area W x H at X Y of $work/shot.png darker than a quarter grey.
_shot_dark() {
    local n
    n=$(convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace Gray -threshold 25% -negate \
        -format '%[fx:int(mean*10000)]' info: 2>/dev/null) && [ "${n:-0}" -ge "$5" ]
}
# Proceed (20, 290 in the panel) and Close (120, 290), both 90 x 26, with black captions.
_proceed_enabled() {
    _shot_dark $((px0 + 20)) $((py0 + 290)) 90 26 100 && _shot_dark $((px0 + 120)) $((py0 + 290)) 90 26 50
}
_cursor_panel_ready() { shoot && _proceed_enabled; }
_hotspot_taken() { _area_changed && _proceed_enabled; }
note_area "$px0" "$py0" 230 320 # the colour panel there before
focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the editor's File menu did not open"
xdotool key --clearmodifiers c
wait_menu_closed || fail "Save As Cursor did not close the File menu"
wait_area_changed || fail "the Save as cursor panel did not come"
wait_until _cursor_panel_ready || fail "the Save as cursor panel does not show Proceed enabled"
# The x list (20, 70 in the panel, 80 x 22) shows 0 until the pick.
note_area $((px0 + 20)) $((py0 + 70)) 80 22
click_at $((cx + 9 * 12 + 6)) $((cy + 3 * 12 + 6))
wait_until _hotspot_taken ||
    fail "the click on the canvas's cell (9, 3) did not pick the hotspot, or Proceed is not enabled"
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
mark_windows
xdotool key --clearmodifiers alt+d
dialog=$(wait_new_window) || fail "no save dialog for the cursor (Proceed pressed during the blink was lost)"
type_over "$cursor" "$dialog"
wait_file "$cursor" || fail "no cursor was saved"
listing=$(icotool -l "$cursor")
echo "$listing" | grep -q -- '--cursor' || fail "icotool does not list a cursor: $listing"
echo "$listing" | grep -q -- '--hotspot-x=9 --hotspot-y=3' || fail "the hotspot is not (9, 3): $listing"
echo "$listing" | grep -q -- '--bit-depth=32' || fail "the cursor lost its alpha: $listing"
# The hotspot's pixel is the icon's own red, never a colour of its blink.
icotool -x -o "$work/hot.png" "$cursor" || fail "icotool cannot extract the cursor"
[ "$(convert "$work/hot.png" -format '%[hex:p{9,3}]' info:)" = FF0000FF ] ||
    fail "the cursor's pixel (9, 3) is $(convert "$work/hot.png" -format '%[hex:p{9,3}]' info:), not the icon's red"

# File > Export To Other File Formats > PNG through the real dialog; then its message.
wait_window_gone "$dialog" || fail "the save dialog for the cursor stays open"
focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the editor's File menu did not open"
xdotool key --clearmodifiers e
wait_submenu || fail "the Export submenu did not open"
mark_windows
xdotool key --clearmodifiers p
dialog=$(wait_new_window) || fail "no save dialog for the export"
also_marked "$dialog"
type_over "$exported" "$dialog"
message=$(wait_new_window) || fail "no message came after the export"
wait_file "$exported" || fail "nothing was exported"
xdotool key --clearmodifiers Return # "Export successful."
wait_window_gone "$message" || fail "the export's message stays open after Return"
alpha() { convert "$exported" -format "%[fx:int(255*u.a+0.5)]" -crop 1x1+"$1"+"$2" info: 2>/dev/null; }
[ "$(identify -format '%[channels]' "$exported" | cut -d ' ' -f 1)" = srgba ] || fail "the PNG has no alpha: $(identify "$exported")"
[ "$(alpha 28 28)" = 0 ] || fail "the transparent pixel (28, 28) has alpha $(alpha 28 28)"
[ "$(alpha 20 20)" = 204 ] || fail "the yellow square has alpha $(alpha 20 20), not 204"
[ "$(alpha 2 2)" = 255 ] || fail "the red quarter has alpha $(alpha 2 2)"
[ "$(convert "$exported" -format '%[hex:p{9,3}]' info:)" = FF0000FF ] ||
    fail "the exported pixel (9, 3) is $(convert "$exported" -format '%[hex:p{9,3}]' info:), not the icon's red"

# File > Print > Print Current Icon, Proceed, the real print dialog's Print.
focus_window "$editor" || fail "the window $editor does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the editor's File menu did not open"
xdotool key --clearmodifiers p
wait_submenu || fail "the Print submenu did not open"
xdotool key --clearmodifiers c
wait_menu_closed || fail "Print Current Icon did not close the menus"
mark_windows
xdotool key --clearmodifiers alt+d
dialog=$(wait_new_window) || fail "no print dialog"
xdotool key --clearmodifiers Return
# The dialog proposes "Quillora print.pdf" in the documents folder, or the home folder without one.
_icon_pdf_printed() {
    local f
    for f in "$HOME/Documents/Quillora print.pdf" "$HOME/Quillora print.pdf"; do
        [ -s "$f" ] && pdfinfo "$f" >/dev/null 2>&1 && pdf=$f && return 0
    done
    return 1
}
pdf=""
wait_until _icon_pdf_printed
[ -n "$pdf" ] || fail "no PDF was printed"
pdftoppm -r 72 -png "$pdf" "$work/page" || fail "pdftoppm could not read the PDF"
page=$(ls "$work"/page*.png | head -n1)
# 100 % at margins of 1 inch: the icon's red quarter at least an inch from the page's corner.
[ -n "$keep" ] && cp "$page" "${keep%.png}.page.png"
read -r pw ph px py < <(convert "$page" -fuzz 25% -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' \
    -format '%@' info: | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
[ "${pw:-0}" -ge 60 ] || fail "no icon on the printed page (${pw:-?} x ${ph:-?})"
[ "${px:-0}" -ge 72 ] && [ "${py:-0}" -ge 72 ] || fail "the icon is not at the margins (${px:-?}, ${py:-?})"
echo "cursor $cursor with hotspot (9, 3), PNG with alpha, PDF printed"
exit 0
