#!/usr/bin/env bash
# Starts the real program with a photo on a private X display and compares two pictures as a user
# does: File > Find Differences Between Two Images .... (by its mnemonic), Load Pic 1 and Load Pic 2
# each with the path typed into the open dialog, Find Diff, then "Load image to main screen & exit"
# answered Yes. A new document then shows the difference image: the magenta square that only the
# second picture has, on white.
# Usage: ImageDifferences_xvfb.sh PATH-TO-quillora [SHOT.png [WINDOW.png]]. Exits 77 (skipped)
# without Xvfb, xdotool or ImageMagick. With more arguments the screen with the new document and
# the comparison window after Find Diff are kept there.
set -u

program=${1:?usage: $0 path-to-quillora [shot.png [window.png]]}
keep_shot=${2:-}
keep_window=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

pic1="$work/pic one.png"
pic2="$work/pic two.bmp"
convert -size 160x100 xc:'#c0e0ff' -fill '#008000' -draw 'rectangle 10,10 60,60' "PNG24:$pic1" &&
    convert "$pic1" -fill '#ff00ff' -draw 'rectangle 90,30 129,59' -type TrueColor "BMP3:$pic2" ||
    fail "could not make the two pictures"
start_with_photo "$work/photo.png"

# The document's File menu: "Find Differences Bet&ween Two Images ....".
focus_window "$main" || fail "the window $main does not take the keyboard"
xdotool key --clearmodifiers alt+f
wait_menu || fail "the menu of alt+f did not open"
xdotool key w
win=$(wait_dialog 'Find differences between two pictures') || fail "the comparison window did not open"

# Load Pic N: the button clicked, the path typed into the open dialog's name box; then the picture
# in its viewer (340 x 230 under the button), its green square 51 pixels wide: the load has ended.
# The click on the next button waits for the dialog's frame to be gone (wait_window_gone): while
# the window manager has not yet taken it off the screen, the click lands on it and is lost.
_pic_shown() { # VIEWER-LEFT
    local box
    import -window root "$work/shot.png" 2>/dev/null || return 1
    box=$(convert "$work/shot.png" -crop "340x230+$((X + $1))+$((Y + 34))" +repage -fuzz 10% -fill black \
        +opaque '#008000' -fill white -opaque '#008000' -format '%@' info: 2>/dev/null)
    [[ "$box" =~ ^(4[6-9]|5[0-6])x(4[6-9]|5[0-6])\+ ]]
}
load_pic() { # BUTTON-LEFT VIEWER-LEFT FILE
    eval "$(xdotool getwindowgeometry --shell "$win")"
    click_at $((X + $1)) $((Y + 18))
    type_into_dialog '^Open$' "$3"
    wait_window_gone "$dialog" || fail "the dialog stays open"
    wait_until _pic_shown "$2" || fail "the viewer does not show $3 after Load"
}
load_pic 62 12 "$pic1"
load_pic 454 404 "$pic2"

# Find Diff.
eval "$(xdotool getwindowgeometry --shell "$win")"
click_at $((X + 457)) $((Y + 509))
# The difference viewer (under Pic 1) shows the magenta square on white.
_square_shown() {
    import -window root "$work/window.png" 2>/dev/null || return 1
    box=$(convert "$work/window.png" -crop "340x230+$((X + 12))+$((Y + 294))" +repage -fuzz 10% -fill black \
        +opaque '#ff00ff' -fill white -opaque '#ff00ff' -format '%@' info: 2>/dev/null)
    case "$box" in 40x30+*) return 0 ;; esac
    return 1
}
wait_until _square_shown || fail "the difference viewer does not show the 40 x 30 square: $box"
[ -n "$keep_window" ] && cp "$work/window.png" "$keep_window"

# "Load image to main screen & exit ", the question answered Yes.
mark_windows
click_at $((X + 374)) $((Y + 404))
answer_question Return "on the hand-over"
wait_window_gone "$win" || fail "the comparison window stays open"
xdotool search --onlyvisible --name '^Find differences between two pictures$' >/dev/null 2>&1 &&
    fail "the comparison window is still open after the hand-over"

# The new document: a 160 x 100 white picture with the magenta square 90 pixels in.
found=""
_difference_shown() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    white=$(convert "$work/shot.png" -fuzz 2% -fill black +opaque white -fill white -opaque white \
        -morphology Erode Square:3 -format '%@' info: 2>/dev/null)
    magenta=$(convert "$work/shot.png" -fuzz 10% -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' \
        -format '%@' info: 2>/dev/null)
    case "$magenta" in 40x30+*) found=1 ;; *) return 1 ;; esac
}
wait_until _difference_shown
[ -n "$found" ] || fail "no document shows the difference image ($magenta)"
[ -n "$keep_shot" ] && cp "$work/shot.png" "$keep_shot"
read -r mx my < <(echo "$magenta" | sed -n 's/^40x30+\([0-9]*\)+\([0-9]*\)$/\1 \2/p')
near "$(pixel $((mx - 60)) $((my + 10)))" "255 255 255" 10 || fail "the difference image is not white beside the square"
near "$(pixel $((mx - 60)) $((my - 20)))" "255 255 255" 10 || fail "the pictures' common parts are not white"
[ -z "$white" ] && fail "no white area on the screen"

# Two documents are changed now (the photo is not): the new one asks on Exit.
file_exit "$main"
answer_question Return "on File > Exit"
answer_until_gone Return || fail "the process is still running after File > Exit"
echo "passed"
exit 0
