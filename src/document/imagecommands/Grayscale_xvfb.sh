#!/usr/bin/env bash
# Starts the real program with a photo on its command line on a private X display and turns the
# photo grey through the document's own Effects menu with the keyboard, as a user does: Alt+C opens
# Effects, the arrow keys walk to Grayscale and its first item ("ITU 601-1"). The screen then shows
# each colour block of the photo in its grey (red 76, green 150, blue 29, yellow 226), and Ctrl+U
# (Edit > Undo) brings every block back to its colour.
# Usage: Grayscale_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool or
# ImageMagick. With a second argument the screen after the command is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot.png]}
keep_shot=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

photo="$work/photo.png"
convert -size 120x80 xc:'#ff0000' -size 120x80 xc:'#00ff00' +append \
    \( -size 120x80 xc:'#0000ff' -size 120x80 xc:'#ffff00' +append \) -append "$photo" ||
    fail "could not make the photo"

"$program" "$photo" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

# The screen rectangle of a flat colour block as "W H X Y" (eroded by 4 pixels on each side).
block() {
    local box
    import -window root "$work/shot.png" 2>/dev/null || return 1
    box=$(convert "$work/shot.png" -fuzz 3% -fill black +opaque "$1" -fill white -opaque "$1" \
        -morphology Erode Square:4 -format '%@' info: 2>/dev/null)
    echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p'
}

main=$(wait_main) || fail "no main window"

_red_shown() {
    read -r bw bh bx by < <(block '#ff0000') && [ "${bw:-0}" -ge 100 ] && [ "${bw:-0}" -le 125 ] &&
        [ "${bh:-0}" -ge 60 ] && [ "${bh:-0}" -le 85 ]
}
wait_until _red_shown || fail "the photo's red block is not on the screen"
x0=$((bx - 4))
y0=$((by - 4))

# Effects > Grayscale > ITU 601-1, by the keyboard: the eighth item that can be chosen is Grayscale.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+c
wait_menu || fail "the menu of alt+c did not open"
for _ in 1 2 3 4 5 6 7; do
    xdotool key Down
done
xdotool key Right
wait_submenu || fail "the Grayscale menu did not open"
xdotool key Return
ok=""
wait_pixel $((x0 + 60)) $((y0 + 40)) "76 76 76" 12 && ok=1
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"
[ -n "$ok" ] || fail "the red block is $seen after Effects > Grayscale"
for probe in "180 40 150 green" "60 120 29 blue" "180 120 226 yellow"; do
    read -r dx dy grey name <<<"$probe"
    got=$(pixel $((x0 + dx)) $((y0 + dy)))
    near "$got" "$grey $grey $grey" 12 || fail "the $name block is $got, not grey $grey"
done

# Edit > Undo by its key: every block has its colour again.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_pixel $((x0 + 60)) $((y0 + 40)) "255 0 0" 12 || fail "the red block is $seen after Undo"
for probe in "180 40 0 255 0 green" "60 120 0 0 255 blue" "180 120 255 255 0 yellow"; do
    read -r dx dy er eg eb name <<<"$probe"
    got=$(pixel $((x0 + dx)) $((y0 + dy)))
    near "$got" "$er $eg $eb" 12 || fail "the $name block is $got after Undo"
done

# The changed document: File > Exit asks once about unsaved changes; Yes ends the program.
file_exit "$main"
answer_question Return "on File > Exit"
wait_gone || fail "the process is still running after File > Exit"
echo "passed"
exit 0
