# Shared by the document window's tests on a private X display; sourced after xvfb-session.sh.
#   main_window        the program's visible window wider than 600 pixels ($app_pid's);
#   pixel X Y          the colour at one pixel of $work/shot.png as "R G B";
#   near GOT WANT      true when each channel is within 48;
#   red_block          takes a shot and prints the pure red block's eroded rectangle as "W H X Y".

# The main window: the program's visible window wider than 600 pixels.
main_window() {
    local w width
    for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        width=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
        [ "${width:-0}" -gt 600 ] && { echo "$w"; return 0; }
    done
    return 1
}

# The colour at one screen pixel of the shot, as "R G B" (0..255).
pixel() {
    convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)] %[fx:int(255*p{$1,$2}.g+0.5)] %[fx:int(255*p{$1,$2}.b+0.5)]" info:
}

# True when "R G B" is within 48 of each channel of the expected colour.
near() {
    local r g b er eg eb
    read -r r g b <<<"$1"
    read -r er eg eb <<<"$2"
    for pair in "$r $er" "$g $eg" "$b $eb"; do
        set -- $pair
        [ $(($1 > $2 ? $1 - $2 : $2 - $1)) -le 48 ] || return 1
    done
    return 0
}

# Waits for the document: the red block of the photo on screen (eroded, so no small red mark of an
# icon counts). Prints the block's screen rectangle as "W H X Y".
red_block() {
    local box
    import -window root "$work/shot.png" 2>/dev/null || return 1
    box=$(convert "$work/shot.png" -fuzz 20% -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' \
        -morphology Erode Square:4 -format '%@' info: 2>/dev/null)
    # %@ is "WxH+X+Y"; a mask with nothing white reports a 0-wide or whole-screen box.
    echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p'
}


# The test photo: 240 x 160, red | green over blue | yellow, each block 120 x 80.
make_photo() {
    convert -size 120x80 xc:'#ff0000' -size 120x80 xc:'#00ff00' +append \
        \( -size 120x80 xc:'#0000ff' -size 120x80 xc:'#ffff00' +append \) -append \
        -quality 95 "$1" || fail "could not make the photo"
}

# Waits for the main window and prints its id; false when it did not come.
wait_main() {
    local main
    for _ in $(seq 150); do
        main=$(main_window) && { echo "$main"; return 0; }
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits (up to 8 s) for the photo's red block on the screen and prints "W H X Y"; false without it.
wait_red_block() {
    local bw bh bx by
    for _ in $(seq 40); do
        read -r bw bh bx by < <(red_block) && [ "${bw:-0}" -ge 100 ] && [ "${bw:-0}" -le 125 ] &&
            [ "${bh:-0}" -ge 60 ] && [ "${bh:-0}" -le 85 ] && { echo "$bw $bh $bx $by"; return 0; }
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}
