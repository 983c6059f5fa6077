#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and writes text on it as a user
# does: Text > Ordinary .... by the keyboard, a word typed into the text box, a bigger size chosen
# in the size list, Proceed clicked. The word then floats in black at the top-left of the visible
# image; a right click on it opens the window again with the word, whose Proceed puts the same
# word back; picking the paint brush commits the text, and Ctrl+U (Edit > Undo) removes it.
# Usage: TextOrdinary_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb,
# xdotool or ImageMagick. With a second argument the screen after Proceed is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot.png]}
keep_shot=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/text_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.png"

# The number of black pixels (the text is black; the photo has none) in the screen's W x H block at X Y.
dark_pixels() {
    import -window root "$work/shot.png" 2>/dev/null || { echo 0; return; }
    convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -fx '(r<0.3&&g<0.3&&b<0.3)?1:0' \
        -format "%[fx:int(mean*w*h+0.5)]" info:
}
# ink_between MIN MAX X Y W H: true when the area holds MIN to MAX dark pixels ($ink the count).
ink_between() {
    ink=$(dark_pixels "$3" "$4" "$5" "$6")
    [ "$ink" -ge "$1" ] && [ "$ink" -le "$2" ]
}

[ "$(dark_pixels "$x0" "$y0" 200 60)" -lt 5 ] || fail "the photo has dark pixels before the text"

# Text > Ordinary ....: the menu's first item.
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+x
wait_menu || fail "the menu of alt+x did not open"
xdotool key Return
text_window
# The word into the text box, then 10 points up in the size list (its frame's list, 20 points).
click_at $((X + 100)) $((Y + 38))
xdotool type --delay 80 "Hello"
wait_until ink_between 10 100000 "$((X + 10))" "$((Y + 26))" 300 24 || fail "the box does not show the word ($ink dark pixels)"
wait_screen_still
small=$(dark_pixels "$((X + 10))" "$((Y + 26))" 300 24)
click_at $((X + 125)) $((Y + 177))
wait_menu || fail "the size list did not open"
for _ in $(seq 10); do
    xdotool key Down
done
xdotool key Return
wait_menu_closed || fail "the size list did not close"
click_at $((X + 545)) $((Y + 359))
text_window_gone
wait_until ink_between 60 100000 "$x0" "$y0" 200 60 || fail "no text at the top-left of the image ($ink dark pixels)"
wait_screen_still
placed=$(dark_pixels "$x0" "$y0" 200 60)
# The 20-point word has far more ink than the 10-point one the box shows.
[ "$placed" -ge $((3 * small)) ] || fail "the text is not bigger: $placed dark pixels, $small in the box"
[ "$(dark_pixels "$((x0 + 120))" "$((y0 + 85))" 110 70)" -lt 5 ] || fail "dark pixels far from the text"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"

# A right click on the floating text: the window again, with the word; Proceed lays it back.
click_at_right() {
    xdotool mousemove --sync "$1" "$2"
    xdotool click 3
}
click_at_right $((x0 + 20)) $((y0 + 16))
text_window
click_at $((X + 545)) $((Y + 359))
text_window_gone
wait_until ink_between $((placed - placed / 20)) $((placed + placed / 20)) "$x0" "$y0" 200 60 ||
    fail "the re-edited text differs: $ink dark pixels in place of $placed"

# The paint brush commits the text; Undo takes it away.
pick_tool 1 1
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers ctrl+u
wait_until ink_between 0 4 "$x0" "$y0" 200 60 || fail "$ink dark pixels of the text are left after Undo"

exit_changed
echo "passed"
exit 0
