#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and raises its contrast as a user
# does: Effects > Contrast .... by the keyboard, the contrast list moved nine entries down (to 0.9)
# by the keyboard after a click on it. The result preview then shows the photo's two greys pulled
# apart (100 to 75, 160 to 189) while the original beside it and the document stay as they were;
# Proceed puts the contrast into the document, and Ctrl+U (Edit > Undo) takes it back.
# Usage: FilterContrast_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With a second argument the screen with the previews is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot.png]}
keep_shot=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

# The photo: red | grey 100 over grey 160 | yellow, each block 120 x 80 (the red block lets the
# shared start find the picture on the screen).
make_photo() {
    convert -size 120x80 xc:'#ff0000' -size 120x80 xc:'#646464' +append \
        \( -size 120x80 xc:'#a0a0a0' -size 120x80 xc:'#ffff00' +append \) -append "$1" ||
        fail "could not make the photo"
}
start_with_photo "$work/photo.png"

# Effects > Contrast ....: the fifth item that can be chosen.
effects_window 5 'Contrast'
# The photo (240 x 160) keeps its size in the previews: the result's top left corner is at
# (277, 67) of the window, the original's at (13, 67).
res_x=$((X + 277)) res_y=$((Y + 67)) org_x=$((X + 13)) org_y=$((Y + 67))
wait_pixel $((res_x + 180)) $((res_y + 40)) "100 100 100" 6 || fail "the result preview shows $seen at first"

# The contrast list: a click on it, then nine entries down by the keyboard (0 to 0.9).
click_at $((X + 461)) $((Y + 306))
wait_menu || fail "the list did not open"
xdotool key Escape
wait_menu_closed || fail "the list did not close"
for _ in $(seq 9); do
    xdotool key Down
done

wait_pixel $((res_x + 180)) $((res_y + 40)) "75 75 75" 3 || fail "the preview's grey 100 is $seen at 0.9"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"
near "$(pixel $((res_x + 60)) $((res_y + 120)))" "189 189 189" 3 || fail "the preview's grey 160 did not turn 189"
near "$(pixel $((res_x + 60)) $((res_y + 40)))" "255 0 0" 3 || fail "the preview's red changed"
near "$(pixel $((org_x + 180)) $((org_y + 40)))" "100 100 100" 3 || fail "the original preview changed"
# The document is unchanged: its grey block, in sight once the window stands below it.
if [ $((y0 + 8)) -ge $((Y - 32)) ]; then
    user_move "$win" "$X" $((y0 + 40))
    wait_settled "$win" || fail "the contrast window does not keep still"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wait_screen_still || fail "the screen does not keep still"
fi
near "$(pixel $((x0 + 180)) $((y0 + 8)))" "100 100 100" 3 || fail "the document changed before Proceed"

# Proceed.
click_at $((X + 224)) $((Y + 418))
wait_pixel $((x0 + 180)) $((y0 + 40)) "75 75 75" 3 || fail "the document's grey 100 is $seen after Proceed"
near "$(pixel $((x0 + 60)) $((y0 + 120)))" "189 189 189" 3 || fail "the document's grey 160 did not turn 189"

focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_pixel $((x0 + 180)) $((y0 + 40)) "100 100 100" 3 || fail "the grey is $seen after Undo"

exit_changed
echo "passed"
exit 0
