# Shared by the document window's tests on a private X display; sourced after xvfb-session.sh
# (which has main_window, pixel, near and red_block):
#   make_photo FILE    the test photo, red | green over blue | yellow;
#   wait_main          waits for the main window and prints its id;
#   wait_red_block     waits for the photo's red block on the screen and prints "W H X Y".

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
