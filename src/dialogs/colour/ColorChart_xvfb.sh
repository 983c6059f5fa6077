#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and works the colour chart as a user
# does: the colour-chart button of the first swatch opens the chart, a click on a cell of its
# 48-colour chart turns the swatch that colour at once, a brush stroke over the photo then paints in
# it, and Ctrl+U (Edit > Undo) takes the stroke away. Then, with an 8-bit picture of four colours
# open, the palette-256 button of the first swatch shows its palette in the chart's "Custom" panel.
# Usage: ColorChart_xvfb.sh PATH-TO-quillora [SHOT-DIR]. Exits 77 (skipped) without Xvfb, xdotool or
# ImageMagick. With a second argument the screens of both roads are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot-dir]}
shots=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

# The chart's cell in column 6, row 3 of the 48-colour chart: (176, 64, 0), not in the photo.
want="176 64 0"

# wait_chart: waits for the colour chart; its place lands in $CX $CY.
wait_chart() {
    local w X Y WIDTH HEIGHT SCREEN WINDOW
    w=$(wait_dialog 'Color Chart') || fail "the colour chart did not open"
    eval "$(xdotool getwindowgeometry --shell "$w")"
    CX=$X
    CY=$Y
    chart=$w
}

start_with_photo "$work/photo.png"
eval "$(xdotool getwindowgeometry --shell "$main")"
MX=$X
MY=$Y
# The first swatch and its colour-chart button ("C") in the palette's colour frame.
swatch_x=$((MX + 29))
swatch_y=$((MY + 269))
click_at $((MX + 81)) $((MY + 267))
wait_chart

# The 48-colour chart fills the top of the "256-Color" panel: 16 columns of 3 cells, about 10 x 20
# pixels each, from (11, 61) of the window.
click_at $((CX + 11 + 55)) $((CY + 61 + 49))
wait_pixel "$swatch_x" "$swatch_y" "$want" 12 || fail "the first swatch is $seen after the click on the chart"
[ -n "$shots" ] && cp "$work/shot.png" "$shots/chart-picked.png"
near "$(pixel $((CX + 91)) $((CY + 20)))" "$want" 12 || fail "the chart's current colour did not follow"

# The chart stays on top where it opened, over the tool palette: the user moves it aside first.
user_move "$chart" 1060 0
wait_settled "$chart" || fail "the chart does not keep still"
# A stroke of the paint brush across the blue block paints in the chosen colour.
pick_tool 1 1
drag $((x0 + 20)) $((y0 + 120)) $((x0 + 100)) $((y0 + 120))
wait_pixel $((x0 + 60)) $((y0 + 120)) "$want" 24 || fail "the stroke is $seen, not the chosen colour"
[ -n "$shots" ] && cp "$work/shot.png" "$shots/stroke.png"
near "$(pixel $((x0 + 60)) $((y0 + 100)))" "0 0 255" 20 || fail "the stroke is wider than the brush"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_pixel $((x0 + 60)) $((y0 + 120)) "0 0 255" 20 || fail "the stroke is still there after Undo ($seen)"

# ---- an 8-bit picture: its palette in the "Custom" panel --------------------------------------
kill_own "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
gif="$work/four.gif"
convert "$work/photo.png" -colors 4 "$gif" || fail "could not make the GIF"
"$program" "$gif" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window with the GIF"
wait_red_block >/dev/null || fail "the GIF's red block is not on the screen"
eval "$(xdotool getwindowgeometry --shell "$main")"
MX=$X
MY=$Y
# The palette-256 button ("P") of the first swatch.
click_at $((MX + 101)) $((MY + 267))
wait_chart
import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
[ -n "$shots" ] && cp "$work/shot.png" "$shots/custom.png"
# The custom chart: 8 columns of 32 cells below the panel's buttons; each of the picture's four
# colours has a cell there, the remaining cells are black.
convert "$work/shot.png" -crop "150x330+$((CX + 12))+$((CY + 50))" +repage "$work/custom.png" ||
    fail "could not crop the custom chart"
colours=$(convert "$work/custom.png" -format %c histogram:info:)
for c in "255,0,0" "0,255,0" "0,0,255" "255,255,0"; do
    echo "$colours" | grep -q "($c)" || fail "the colour ($c) of the picture is not in the Custom panel"
done
echo "$colours" | grep -q "(0,0,0)" || fail "the unused cells are not black"
echo "passed"
exit 0
