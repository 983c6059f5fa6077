#!/usr/bin/env bash
# Multi-page TIFF pages and printing with real input on a private X display: the real program opens
# a plain picture from its command line; the document's File > Multi-Page TIFF > Select Or
# Split-Save opens the window, its Open button through the real open dialog loads a three-page
# fixture made by ImageMagick (blue, red, green pages of different sizes), the page list picks
# page 2, and Select hands it to a new document "Untitled_SelTIFF" that shows the red page. Then
# File > Print on a system without printers: the print setup window, Size at 50 %, Center, Proceed,
# the real print dialog with the PDF printer; pdftoppm finds the printed picture at the size and
# place the preview showed.
# Usage: SplitSaveTIFF_xvfb.sh PATH-TO-quillora [SCREENSHOT.png]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or pdftoppm.
set -u

program=${1:?usage: $0 path-to-quillora [screenshot.png]}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
keep_shot=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import identify pdftoppm
start_private_session
app_err="$work/app.err"

convert -size 200x150 xc:'#0000ff' "$work/start.png" || fail "no start picture"
convert -size 160x100 xc:'#0000ff' -size 400x300 xc:'#ff0000' -size 90x60 xc:'#00ff00' \
    -compress LZW "$work/three.tif" || fail "no fixture TIFF"
[ "$(identify "$work/three.tif" | wc -l)" = 3 ] || fail "the fixture does not hold three pages"
cd "$work" # the print dialog's PDF goes to the home folder, outside the working folder
"$program" "$work/start.png" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# File > Multi-Page TIFF (the 13th item) > Select Or Split-Save Multi-Page TIFF.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the menu of alt+f did not open"
for _ in $(seq 12); do
    xdotool key --clearmodifiers Down
done
xdotool key --clearmodifiers Right
wait_submenu || fail "the Multi-Page TIFF menu did not open"
xdotool key --clearmodifiers s
win=$(wait_dialog 'Select Or Split-Save Multi-Page TIFF')
[ -n "$win" ] || fail "the multi-page TIFF window did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y

# Open (the button right of the file box): the real open dialog, the fixture's path typed.
click_at $((wx + 574)) $((wy + 38))
type_into_dialog 'Open' "$work/three.tif"
# The preview shows page 1 (blue) at its own size.
wait_pixel $((wx + 196 + 206)) $((wy + 130 + 140)) "0 0 255" || fail "the preview does not show page 1 (blue): $seen"

# The page list: page 2.
click_at $((wx + 12 + 56 + 50)) $((wy + 124 + 22 + 10))
wait_menu || fail "the page list did not open"
xdotool key --clearmodifiers Down Return
wait_menu_closed || fail "the page list did not close"
wait_pixel $((wx + 196 + 206)) $((wy + 130 + 140)) "255 0 0" || fail "the preview does not show page 2 (red): $seen"
[ -n "$keep_shot" ] && cp "$work/shot.png" "${keep_shot%.png}-window.png"

# Select: the window closes and a new document shows page 2 at actual size.
click_at $((wx + 12 + 85)) $((wy + 360 + 15))
wait_window_gone "$win" || fail "the window is still open after Select"
xdotool search --onlyvisible --name '^Select Or Split-Save Multi-Page TIFF$' >/dev/null 2>&1 &&
    fail "the window is still open after Select"
bw=0 bh=0
_page2_shown() {
    read -r bw bh bx by < <(red_block) && [ "${bw:-0}" -ge 150 ] && [ "${bw:-0}" -le 405 ] &&
        [ "${bh:-0}" -ge 100 ] && [ "${bh:-0}" -le 305 ]
}
wait_until _page2_shown
# (At actual size in the document's view, which may show only part of it.)
[ "${bw:-0}" -ge 150 ] && [ "${bh:-0}" -ge 100 ] || fail "no document shows page 2 (red 400 x 300): ${bw:-0} x ${bh:-0}"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"
# (The document's caption, Untitled_SelTIFF, is drawn by the frame inside the main window; the
# screenshot shows it.)

# File > Print (the 16th item): the print setup window.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the menu of alt+f did not open"
for _ in $(seq 15); do
    xdotool key --clearmodifiers Down
done
xdotool key --clearmodifiers Return
win=$(wait_dialog 'Print')
[ -n "$win" ] || fail "File > Print did not open the print setup window (no printer installed: $(grep -c . "$app_err") lines of errors)"
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y
click_at $((wx + 64)) $((wy + 131)) # Size at (area %)
click_at $((wx + 190)) $((wy + 128)) # the size list
wait_menu || fail "the size list did not open"
xdotool key --clearmodifiers 5      # 50
xdotool key --clearmodifiers Return
wait_menu_closed || fail "the size list did not close"
click_at $((wx + 78)) $((wy + 291)) # Center
wait_screen_still || fail "the screen does not keep still"
[ -n "$keep_shot" ] && cp "$work/shot.png" "${keep_shot%.png}-print.png"
# The paper (white) in the grey preview box (280, 68, 300 x 300) and the red picture on it.
convert "$work/shot.png" -crop "300x300+$((wx + 280))+$((wy + 68))" +repage "$work/box.png"
# (The box's light edge is shaved off and a dark border added, so only the paper is white; the
# paper's place is then one pixel further in the box.)
paper=$(convert "$work/box.png" -shave 2x2 -fill black -fuzz 10% +opaque white -fill white -opaque white \
    -bordercolor black -border 1 -format '%@' info:)
pic=$(convert "$work/box.png" -fill black -fuzz 20% +opaque '#ff0000' -fill white -opaque '#ff0000' -format '%@' info:)
read -r paw pah pax pay < <(echo "$paper" | sed 's/[x+]/ /g')
pax=$((pax + 1)) pay=$((pay + 1))
read -r piw pih pix piy < <(echo "$pic" | sed 's/[x+]/ /g')
[ "${paw:-0}" -gt 100 ] && [ "${piw:-0}" -gt 5 ] && [ "${piw:-0}" -lt 200 ] ||
    fail "the preview shows no paper with the picture on it (paper $paper, picture $pic)"
click_at $((wx + 186)) $((wy + 365)) # Proceed

# The real print dialog: the PDF printer is the only one; Print.
_print_dialog() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Print' 2>/dev/null); do
        [ "$w" != "$win" ] && window_geometry "$w" >/dev/null && { echo "$w"; return 0; }
    done
    return 1
}
dialog=$(wait_until _print_dialog) || fail "no print dialog"
wait_settled "$dialog" && focus_window "$dialog" || fail "the print dialog does not take the keyboard"
xdotool key --clearmodifiers Return
# The PDF, once written whole (its reader takes it).
_pdf_printed() {
    pdf=$(find "$HOME" "$work" -maxdepth 2 -name '*.pdf' -size +0 2>/dev/null | head -n1)
    [ -n "$pdf" ] && pdfinfo "$pdf" >/dev/null 2>&1
}
pdf=""
wait_until _pdf_printed || fail "no PDF was printed: $(cat "$app_err")"
pdftoppm -r 96 -png -singlefile "$pdf" "$work/page" || fail "pdftoppm refuses the PDF"
pbox=$(convert "$work/page.png" -fill black -fuzz 20% +opaque '#ff0000' -fill white -opaque '#ff0000' -format '%@ %w %h' info:)
read -r bw bh bx by pgw pgh < <(echo "$pbox" | sed 's/[x+]/ /g')
# Inches: the preview's paper is 8.5 inches wide, the page rendered at 96 pixels an inch.
ok=$(awk -v piw="$piw" -v paw="$paw" -v pix="$pix" -v pax="$pax" -v piy="$piy" -v pih="$pih" -v pay="$pay" -v pah="$pah" \
    -v bw="$bw" -v bx="$bx" -v by="$by" -v bh="$bh" -v pgw="$pgw" -v pgh="$pgh" 'BEGIN {
    prev = piw / paw * 8.5; printed = bw / 96;
    pcx = (pix - pax + piw / 2) / paw; pcy = (piy - pay + pih / 2) / pah;
    ccx = (bx + bw / 2) / pgw; ccy = (by + bh / 2) / pgh;
    d = prev / printed; good = d > 0.85 && d < 1.15 && (pcx - ccx) ^ 2 < 0.0009 && (pcy - ccy) ^ 2 < 0.0009;
    printf "%s preview %.2f in at (%.3f, %.3f), printed %.2f in at (%.3f, %.3f)", good ? "yes" : "no", prev, pcx, pcy, printed, ccx, ccy }')
echo "$ok"
[ "${ok%% *}" = yes ] || fail "the print does not show what the preview showed: $ok"

# File > Exit: the question about leaving is answered with its default button.
file_exit "$main"
answer_until_gone Return || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
