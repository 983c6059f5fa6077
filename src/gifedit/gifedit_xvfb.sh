# Shared by the GIF editor's roads on a private X display; sourced after xvfb-session.sh and
# document/document_xvfb.sh (which has wait_main, click_at, drag and wait_pixel):
#   shot NAME             a screenshot in $work/shot.png, kept as NAME.png in $keep when given;
#   open_in_editor FILE   starts "$program", opens FILE through Animated GIF > Open and the real
#                         dialog, and waits for the editor: $main, $editor, its place $X $Y, the top
#                         of its client area $cy and the centre of its display $disp_x $disp_y;
#   button N              prints the centre of the editor's main command button N;
#   wait_window TITLE P   waits (up to 10 s) for the visible window TITLE: its id in $win, its place
#                         and size in ${P}X ${P}Y ${P}WIDTH ${P}HEIGHT; fails when it does not come;
#   wait_closed TITLE     waits (up to 5 s) until no visible window is titled TITLE; fails otherwise;
#   save_as FILE          the editor's Save through the real dialog, FILE typed into it;
#   exit_editor           the editor's Exit, then File > Exit of the program, which must end with 0.

shot() {
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    [ -n "${keep:-}" ] && cp "$work/shot.png" "$keep/$1.png"
    return 0
}

open_in_editor() {
    "$program" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    main=$(wait_main) || fail "no main window"
    xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
    sleep 0.5
    xdotool key --clearmodifiers ctrl+g
    sleep 1.5
    xdotool type --delay 20 "$1"
    sleep 0.3
    xdotool key Return
    editor=""
    for _ in $(seq 50); do
        editor=$(xdotool search --onlyvisible --name '^Animated GIF Main Screen$' 2>/dev/null | head -n1) &&
            [ -n "$editor" ] && break
        sleep 0.2
    done
    [ -n "$editor" ] || fail "the editor did not open"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$editor")"
    # The client area starts below the editor's menu bar: found from the film strip's first divider,
    # a black line 116 rows below the top of the strip's client area (38 + 1 below the client's top).
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    local divider
    divider=$(convert "$work/shot.png" -crop 1x160+$((X + 40))+$((Y + 100)) +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,\([0-9]*\): .*#000000.*/\1/p' | head -n1)
    [ -n "$divider" ] || fail "the film strip's divider is not on the screen"
    cy=$((Y + 100 + divider - 116 - 39))
    disp_x=$((X + 214 + 285))
    disp_y=$((cy + 68 + 134))
}

button() {
    local s=$1
    [ "$s" -ge 17 ] && s=$((s - 1)) # Stop takes Animate's place
    echo $((X + 223 + 56 * (s % 10) + 27)) $((cy + 385 + 42 * (s / 10) + 20))
}

wait_window() {
    win=""
    for _ in $(seq 50); do
        win=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$win" ] && break
        sleep 0.2
    done
    [ -n "$win" ] || fail "the window \"$1\" did not open"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$win" | sed "s/^/$2/")"
}

wait_closed() {
    for _ in $(seq 25); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    fail "the window \"$1\" is still open"
}

save_as() {
    local bx by
    read -r bx by < <(button 18)
    click_at "$bx" "$by"
    sleep 1.5
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    sleep 0.3
    xdotool key Return
    for _ in $(seq 40); do
        [ -s "$1" ] && break
        sleep 0.2
    done
    [ -s "$1" ] || fail "nothing was saved"
    sleep 1
}

exit_editor() {
    local bx by
    read -r bx by < <(button 19)
    click_at "$bx" "$by"
    sleep 0.8
    xdotool key Return
    wait_closed 'Animated GIF Main Screen'
    file_exit "$main"
    sleep 0.5
    wait_gone || fail "the process is still running after File > Exit"
    [ "$app_status" = 0 ] || fail "the program ended with status $app_status"
}
