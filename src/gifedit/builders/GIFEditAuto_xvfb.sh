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
# Without the window manager for now: under it, on a loaded machine, the open dialog now and then
# does not take the typed path.
export QUILLORA_NO_WM=1
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../gifedit_xvfb.sh"
require_tools Xvfb xdotool convert import gifsicle
start_private_session
app_err="$work/app.err"

wait_window() { # NAME: the visible window of that exact name (5 s)
    local w=""
    for _ in $(seq 25); do
        w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$w" ] && break
        sleep 0.2
    done
    echo "$w"
}
# Picks the entry TEXT of the drop-down list whose middle is X Y: the list opens, the typed text
# finds the entry, Return takes it.
pick_entry() {
    click_at "$1" "$2"
    sleep 0.4
    xdotool type --delay 60 "$3"
    sleep 0.3
    xdotool key Return
    sleep 0.4
}

base="$work/base.gif"
saved="$work/series.gif"
convert -size 120x90 xc:blue -fill red -draw "rectangle 10,10 109,79" "$base" || fail "no fixture"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
sleep 0.5
xdotool key --clearmodifiers alt+a
sleep 0.6
xdotool key f
win=$(wait_window 'Animated GIF - Auto Generate Frame Series')
[ -n "$win" ] || fail "the builder did not open"
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$win")"
shot 1-builder

# Load Base (centred under the viewport), the real Open dialog.
click_at $((X + 498)) $((Y + 355))
# Time for the dialog to come up and take the keyboard, also on a loaded machine.
sleep 3
shot 1-open-dialog
xdotool key ctrl+a
xdotool type --delay 20 "$base"
sleep 0.3
xdotool key Return
# The base shows in the middle of the viewport: red inside its blue border.
wait_pixel $((X + 216 + 287)) $((Y + 44 + 145)) "255 0 0" || wait_pixel $((X + 216 + 287)) $((Y + 44 + 145)) "255 0 0" ||
    wait_pixel $((X + 216 + 287)) $((Y + 44 + 145)) "255 0 0" || fail "the base is not shown, saw $seen"
shot 2-base

pick_entry $((X + 745)) $((Y + 397)) 10
click_at $((X + 280)) $((Y + 482))
sleep 2.5
shot 3-created
# The film strip: cell k (frames 1 .. 4) has its thumbnail's middle red and its corner film grey.
cell_h=$(((456 - 4) / 4))
for k in 1 2 3 4; do
    mid=$(pixel $((X + 107)) $((Y + 44 + 2 + (k - 1) * (cell_h + 1) + 57)))
    near "$mid" "255 0 0" 60 || fail "film cell $k does not show the frame's red middle ($mid)"
    corner=$(pixel $((X + 4 + 2 + 45)) $((Y + 44 + 2 + (k - 1) * (cell_h + 1) + 16)))
    near "$corner" "192 192 192" 30 || fail "film cell $k corner is not the film's grey ($corner)"
done

# Test run: the player plays (two moments differ), "All" frames get delay 25, Exit.
click_at $((X + 549)) $((Y + 482))
player=$(wait_window 'Auto Generate Frame Series -- Test animation')
[ -n "$player" ] || fail "the test player did not open"
sleep 0.6
eval "$(xdotool getwindowgeometry --shell "$player" | sed 's/^/P/')"
shot 4-player
a=$(convert "$work/shot.png" -crop 300x200+$((PX + 220))+$((PY + 180)) +repage -format '%#' info:)
sleep 0.4
import -window root "$work/shot.png" 2>/dev/null
b=$(convert "$work/shot.png" -crop 300x200+$((PX + 220))+$((PY + 180)) +repage -format '%#' info:)
c=$b
for _ in $(seq 6); do
    [ "$a" != "$c" ] && break
    sleep 0.3
    import -window root "$work/shot.png" 2>/dev/null
    c=$(convert "$work/shot.png" -crop 300x200+$((PX + 220))+$((PY + 180)) +repage -format '%#' info:)
done
[ "$a" != "$c" ] || fail "the player's display does not change: it does not play"
# New delay list (the frame list stays at "All"), then the adjust button.
pick_entry $((PX + 538)) $((PY + 21)) 25
click_at $((PX + 581)) $((PY + 21))
sleep 0.5
shot 5-delays
click_at $((PX + 176 + 40)) $((PY + 61))
for _ in $(seq 25); do
    xdotool search --onlyvisible --name '^Auto Generate Frame Series -- Test animation$' >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name '^Auto Generate Frame Series -- Test animation$' >/dev/null 2>&1 &&
    fail "the player is still open after Exit"

# Save through the real dialog; "Saved to ..." answered with Return.
click_at $((X + 583)) $((Y + 482))
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "$saved"
sleep 0.3
xdotool key Return
sleep 1.2
shot 6-saved
xdotool key Return
sleep 0.5
[ -s "$saved" ] || fail "nothing was written"

# Exit: no question, the series is saved.
click_at $((X + 726)) $((Y + 482))
for _ in $(seq 25); do
    xdotool search --onlyvisible --name '^Animated GIF - Auto Generate Frame Series$' >/dev/null 2>&1 || break
    sleep 0.2
done
xdotool search --onlyvisible --name '^Animated GIF - Auto Generate Frame Series$' >/dev/null 2>&1 &&
    fail "the builder is still open after Exit"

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
sleep 0.5
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
echo "passed"
exit 0
