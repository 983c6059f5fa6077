# Shared by the GIF editor's tests on a private X display; sourced after xvfb-session.sh and
# ../document/document_xvfb.sh (which have fail, pixel, near, click_at, wait_main and wait_pixel):
#   shot NAME            a screenshot in $work/shot.png, kept as NAME.png in $keep when that is set;
#   make_anim6 FILE      six frames of 64 x 48 (red, lime, blue, yellow, magenta, cyan), delay 10;
#   wait_editor          waits for the editor window ("Animated GIF Main Screen") to be settled and
#                        sets $editor;
#   open_in_editor FILE  Animated GIF > Open (Ctrl+G) on $main, FILE typed into the real dialog;
#                        sets $editor;
#   editor_layout        sets X, Y (the editor's place), cy (the top of its client area), disp_x and
#                        disp_y (the display's centre) and box_x (the film strip's selection box);
#   cell_y I, box_y I    the film strip's cell I: its middle row, the top edge of its selection box;
#   button N             the centre of the editor's main command button N;
#   wait_colours X Y N   waits until the screen's pixel X Y has shown N different colours (an
#                        animation that plays); the colours seen in $colours.
# The steps of the editor's dialogs:
#   start_editor_on FILE starts "$program" ($main), opens FILE in the editor and lays it out;
#   wait_window TITLE P  waits for the visible window TITLE, settled with the keyboard: its id in
#                        $win, its place and size in ${P}X ${P}Y ${P}WIDTH ${P}HEIGHT;
#   wait_closed TITLE    waits until no visible window is titled TITLE;
#   save_as FILE         the editor's Save through the real dialog, FILE typed into it;
#   exit_editor          the editor's Exit, then File > Exit of the program, which must end with 0.

shot() {
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    [ -n "${keep:-}" ] && cp "$work/shot.png" "$keep/$1.png"
    return 0
}

make_anim6() {
    convert -delay 10 -loop 0 -size 64x48 xc:red -size 64x48 xc:lime -size 64x48 xc:blue -size 64x48 xc:yellow \
        -size 64x48 xc:magenta -size 64x48 xc:cyan "$1" || fail "could not make the fixture"
}

wait_editor() {
    editor=$(wait_for_window 'Animated GIF Main Screen') && wait_settled "$editor"
}

open_in_editor() {
    focus_window "$main" || fail "the main window does not take the keyboard"
    mark_windows
    xdotool key --clearmodifiers ctrl+g
    type_into_new_dialog "$1"
    wait_editor || fail "the editor did not open"
    wait_screen_still
}


# The client area starts below the editor's menu bar: found from the film strip's first divider, a
# black line 116 rows below the top of the strip's client area (38 + 1 below the client's top).
editor_layout() {
    local divider
    eval "$(xdotool getwindowgeometry --shell "$editor")"
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    divider=$(convert "$work/shot.png" -crop 1x160+$((X + 40))+$((Y + 100)) +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,\([0-9]*\): .*#000000.*/\1/p' | head -n1)
    [ -n "$divider" ] || fail "the film strip's divider is not on the screen"
    cy=$((Y + 100 + divider - 116 - 39))
    disp_x=$((X + 214 + 285))
    disp_y=$((cy + 68 + 134))
    box_x=$((X + 4 + 1 + 7 + 40))
}

_colours_seen() {
    import -window root "$work/shot.png" 2>/dev/null && colours="$colours $(pixel "$1" "$2" | tr ' ' ',')"
    [ "$(echo "$colours" | tr ' ' '\n' | sed '/^$/d' | sort -u | wc -l)" -ge "$3" ]
}
wait_colours() {
    colours=""
    wait_until _colours_seen "$@"
}

cell_y() { echo $((cy + 38 + 1 + ($1 - 1) * 116 + 58)); }
box_y() { echo $((cy + 38 + 1 + ($1 - 1) * 116 + 1 + 2)); }

button() {
    local s=$1
    [ "$s" -ge 17 ] && s=$((s - 1)) # Stop takes Animate's place
    echo $((X + 223 + 56 * (s % 10) + 27)) $((cy + 385 + 42 * (s / 10) + 20))
}

start_editor_on() {
    "$program" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    main=$(wait_main) || fail "no main window"
    open_in_editor "$1"
    editor_layout
}

wait_window() {
    win=$(wait_dialog "$1") || fail "the window \"$1\" did not open"
    eval "$(xdotool getwindowgeometry --shell "$win" | sed "s/^/$2/")"
}

wait_closed() {
    wait_closed_window "$1" || fail "the window \"$1\" is still open"
}

save_as() {
    local bx by
    read -r bx by < <(button 18)
    mark_windows
    click_at "$bx" "$by"
    type_into_new_dialog "$1"
    wait_file "$1" || fail "nothing was saved"
    wait_window_gone "$dialog" || fail "the save dialog stays open"
}

exit_editor() {
    local bx by
    read -r bx by < <(button 19)
    mark_windows
    click_at "$bx" "$by"
    wait_question >/dev/null || fail "the editor's Exit asks nothing"
    xdotool key Return
    wait_closed 'Animated GIF Main Screen'
    file_exit "$main"
    wait_gone || fail "the process is still running after File > Exit"
    [ "$app_status" = 0 ] || fail "the program ended with status $app_status"
}
