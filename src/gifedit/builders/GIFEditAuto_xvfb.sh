#!/usr/bin/env bash
# Starts the real program on a private X display: the main window's Animated GIF > Auto-Generate
# Frame Series (keyboard), "Load Base " through the real Open dialog (a 120 x 90 fixture: red with a
# blue border), "1.  Magnifying To Base Frame" and 10 frames, Create; the film strip shows frames 1
# to 4 (red in the middle of each thumbnail, film grey at its corners); the test run opens the player,
# which plays (its display changes), every delay is set to 25 ("All"), Exit; Save through the real
# Save dialog; Exit. gifsicle --info lists 10 frames with delay 0.25s and the growing sizes 12k x 9k.
# Usage: GIFEditAuto_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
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

# Picks the entry TEXT of the drop-down list whose middle is X Y: the list opens, the typed text
# finds the entry, Return takes it.
pick_entry() {
    click_at "$1" "$2"
    wait_menu || fail "the list at $1, $2 did not open"
    xdotool type --delay 60 "$3"
    xdotool key Return
    wait_menu_closed || fail "the list at $1, $2 did not close"
}

base="$work/base.gif"
saved="$work/series.gif"
convert -size 120x90 xc:blue -fill red -draw "rectangle 10,10 109,79" "$base" || fail "no fixture"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
open_menu "$main" a || fail "the Animated GIF menu did not open"
xdotool key f
win=$(wait_dialog 'Animated GIF - Auto Generate Frame Series') || fail "the builder did not open"
eval "$(xdotool getwindowgeometry --shell "$win")"
shot 1-builder

# Load Base (centred under the viewport), the real Open dialog.
mark_windows
click_at $((X + 498)) $((Y + 355))
type_into_new_dialog "$base"
# The base shows in the middle of the viewport: red inside its blue border.
wait_pixel $((X + 216 + 287)) $((Y + 44 + 145)) "255 0 0" || fail "the base is not shown, saw $seen"
shot 2-base

pick_entry $((X + 745)) $((Y + 397)) 10
click_at $((X + 280)) $((Y + 482))
# The film strip fills: the fourth cell's thumbnail shows its red middle.
cell_h=$(((456 - 4) / 4))
wait_pixel $((X + 107)) $((Y + 44 + 2 + 3 * (cell_h + 1) + 57)) "255 0 0" 60 ||
    fail "the film strip's fourth cell does not show a frame ($seen)"
wait_screen_still
shot 3-created
# The film strip: cell k (frames 1 .. 4) has its thumbnail's middle red and its corner film grey.
for k in 1 2 3 4; do
    mid=$(pixel $((X + 107)) $((Y + 44 + 2 + (k - 1) * (cell_h + 1) + 57)))
    near "$mid" "255 0 0" 60 || fail "film cell $k does not show the frame's red middle ($mid)"
    corner=$(pixel $((X + 4 + 2 + 45)) $((Y + 44 + 2 + (k - 1) * (cell_h + 1) + 16)))
    near "$corner" "192 192 192" 30 || fail "film cell $k corner is not the film's grey ($corner)"
done

# Test run: the player plays (two moments differ), "All" frames get delay 25, Exit.
click_at $((X + 549)) $((Y + 482))
player=$(wait_dialog 'Auto Generate Frame Series -- Test animation') || fail "the test player did not open"
eval "$(xdotool getwindowgeometry --shell "$player" | sed 's/^/P/')"
shot 4-player
a=$(convert "$work/shot.png" -crop 300x200+$((PX + 220))+$((PY + 180)) +repage -format '%#' info:)
_plays() {
    import -window root "$work/shot.png" 2>/dev/null &&
        [ "$(convert "$work/shot.png" -crop 300x200+$((PX + 220))+$((PY + 180)) +repage -format '%#' info:)" != "$a" ]
}
wait_until _plays || fail "the player's display does not change: it does not play"
# New delay list (the frame list stays at "All"), then the adjust button.
pick_entry $((PX + 538)) $((PY + 21)) 25
click_at $((PX + 581)) $((PY + 21))
shot 5-delays
click_at $((PX + 176 + 40)) $((PY + 61))
wait_window_gone "$player" || fail "the player is still open after Exit"

# Save through the real dialog; "Saved to ..." answered with Return.
mark_windows
click_at $((X + 583)) $((Y + 482))
type_into_new_dialog "$saved"
wait_file "$saved" || fail "nothing was written"
wait_window_gone "$dialog" || fail "the save dialog stays open"
saved_box=$(wait_new_window) || fail "no \"Saved to\" message"
shot 6-saved
xdotool key Return
wait_window_gone "$saved_box" || fail "the \"Saved to\" message stays open"

# Exit: no question, the series is saved.
click_at $((X + 726)) $((Y + 482))
wait_window_gone "$win" || fail "the builder is still open after Exit"

info=$(gifsicle --info "$saved") || fail "gifsicle cannot read the series"
echo "$info" | grep -q -i warning && fail "gifsicle warns about the series: $info"
echo "$info" | grep -q "10 images" || fail "the series does not hold 10 frames: $info"
[ "$(echo "$info" | grep -c 'delay 0.25s')" = 10 ] || fail "not every delay is 0.25s: $info"
[ "$(echo "$info" | grep -c 'disposal background')" = 10 ] || fail "not every disposal is 2: $info"
for k in $(seq 10); do
    w=$((12 * k)) h=$((9 * k))
    echo "$info" | grep -q "+ image #$((k - 1)) ${w}x${h}" || fail "frame $k is not ${w} x ${h}: $info"
done
if command -v giftext >/dev/null; then giftext "$saved" >/dev/null || fail "giftext cannot read the series"; fi

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
