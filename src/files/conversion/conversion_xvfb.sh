# Shared by the conversion windows' tests on a private X display; sourced after xvfb-session.sh
# ($wx $wy the window's client on the screen):
#   preview_block COLOUR        the box around the pixels of COLOUR in the preview (10, 330,
#                               220 x 160 in the window) as "W H" (0 0 when there are none);
#   wait_preview COLOUR W H     waits for the preview to show COLOUR at W x H (within 3 pixels);
#                               what it showed last in $seen.

preview_block() {
    local box
    import -window root "$work/shot.png" 2>/dev/null || { echo "0 0"; return; }
    box=$(convert "$work/shot.png" -crop 220x160+$((wx + 10))+$((wy + 330)) +repage -fuzz 15% \
        -fill black +opaque "$1" -fill white -opaque "$1" -format '%@' info: 2>/dev/null)
    box=$(sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2/p' <<<"$box")
    # A mask without a white pixel reports a 0-wide or the whole box.
    case "$box" in "" | "220 160" | 0\ *) echo "0 0" ;; *) echo "$box" ;; esac
}

_preview_is() {
    local w h
    read -r w h < <(preview_block "$1")
    seen="$w x $h"
    [ $((w - $2)) -le 3 ] && [ $(($2 - w)) -le 3 ] && [ $((h - $3)) -le 3 ] && [ $(($3 - h)) -le 3 ]
}
wait_preview() { wait_until _preview_is "$@"; }
