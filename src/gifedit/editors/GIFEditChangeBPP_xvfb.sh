#!/usr/bin/env bash
# Starts the real program on a private X display and works the colour-depth window as a user does:
# Animated GIF > Open and the real file dialog open three frames of 100 colours each on tables of
# their own; "Colors" opens "Optimize, change BPP or set max  No. of colors"; a click ticks
# "Optimize", the BPP list is set to 5 BPP with the mouse and the keyboard, Set, Close; the editor's
# Save through the real dialog. gifsicle then finds at most 32 colours in every colour table of the
# saved file, and giftext reads it without complaint.
# Usage: GIFEditChangeBPP_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or gifsicle. With a folder the screenshots of each step are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../gifedit_xvfb.sh"
require_tools Xvfb xdotool convert import gifsicle
start_private_session
app_err="$work/app.err"

fixture="$work/many.gif"
(cd "$work" &&
    convert -size 64x48 gradient:red-blue +dither -colors 100 g1.gif &&
    convert -size 64x48 gradient:lime-yellow +dither -colors 100 g2.gif &&
    convert -size 64x48 gradient:white-black +dither -colors 100 g3.gif &&
    gifsicle --no-warnings -d10 g1.gif g2.gif g3.gif -o "$fixture") || fail "could not make the fixture"
gifsicle --info --color-info "$fixture" | grep -Eq "color table \[(64|128|256)\]" || fail "the fixture has no large tables"
saved="$work/many_5bpp.gif"

start_editor_on "$fixture"
wait_pixel "$disp_x" "$disp_y" "128 0 128" 90 || fail "frame 1 is not shown, saw $seen"
shot 1-opened

# Colors (main command button 8).
read -r bx by < <(button 8)
click_at "$bx" "$by"
wait_window 'Optimize, change BPP or set max  No. of colors' C
shot 2-colour-window
# The option frame at (8, 434) of the client area: Optimize at (8, 16) in it, the BPP list at
# (572, 12), Set at (8, 66); Close at (752, 334) of the client area.
click_at $((CX + 8 + 14)) $((CY + 434 + 16 + 10))
click_at $((CX + 8 + 572 + 60)) $((CY + 434 + 12 + 11))
wait_menu || fail "the BPP list did not open"
xdotool key Down Down Down Return
wait_menu_closed || fail "the BPP list did not close"
wait_screen_still
shot 3-options
click_at $((CX + 8 + 8 + 35)) $((CY + 434 + 66 + 13))
wait_screen_still
shot 4-after-set
click_at $((CX + 752 + 65)) $((CY + 334 + 14))
wait_closed 'Optimize, change BPP or set max  No. of colors'
wait_screen_still
shot 5-editor-after-close

save_as "$saved"
shot 6-saved
exit_editor

info=$(gifsicle --info --color-info "$saved") || fail "gifsicle cannot read the saved file"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the saved file: $info"
echo "$info" | grep -q "3 images" || fail "the saved file does not hold three frames: $info"
sizes=$(echo "$info" | sed -n 's/.*color table \[\([0-9]*\)\].*/\1/p')
[ -n "$sizes" ] || fail "the saved file has no colour table: $info"
for s in $sizes; do
    [ "$s" -le 32 ] || fail "a colour table of $s entries after 5 BPP: $info"
done
if command -v giftext >/dev/null; then giftext "$saved" >/dev/null || fail "giftext cannot read the saved file"; fi
echo "passed (colour tables: $(echo $sizes))"
exit 0
