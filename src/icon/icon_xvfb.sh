# Shared by the icon editor's tests on a private X display; sourced after xvfb-session.sh and
# ../document/document_xvfb.sh (which have fail, wait_main and click_at):
#   make_quarters PNG ICO     a 32 x 32 picture of red, green and blue quarters and a transparent
#                             one, and icotool's icon of it;
#   wait_icon_editor          waits for the editor window ("Icon Editor of Quillora") standing at its
#                             place (editor_placed), sets $editor and its client's corner $ex $ey;
#   open_icon FILE [WHEN]     Icon Editor > Open ICO/CUR (Ctrl+I) on $main, FILE typed into the real
#                             dialog; sets $editor (WHEN ends the failure message, e.g. " again");
#   canvas_red                the box "W H X Y" of the pure red pixels right of the previews (from
#                             420 pixels right of the editor's client edge $ex), in the crop;
#   canvas_red_192_square     true when that box is 192 x 192 (16 blocks of 12 pixels; for
#                             wait_until), leaving rw rh rx ry set;
#   canvas_red_quarter [WHEN] waits for the canvas's red quarter, 16 blocks of 12 pixels right of the
#                             previews (from 420 pixels right of the editor's client edge $ex); sets
#                             rw rh rx ry (the box in the crop) and cx cy
#                             (the canvas's top left corner on the screen); WHEN starts the failure
#                             message (e.g. "after the restart ");
#   start_program [FOLDER]    starts "$program" in FOLDER (default $work), waits for $main;
#   start_with_quarters       makes the quarters picture and icon ($work/quarters.png and .ico),
#                             starts "$program" in the current folder (start_program) and opens
#                             the icon (open_icon);
#   editor_keys KEY...        focuses the editor and presses the keys one after another, an
#                             Alt+letter (a menu of the menu bar) waited for until its menu is shown;
#   wait_window NAME          waits for a visible window whose name matches NAME (xdotool's
#                             pattern), prints its id (the session's deadline);
#   answer_file_dialog NAME PATH  waits for the real file dialog NAME to be settled with the
#                             keyboard, types PATH over its name box, presses Return ($dialog its id);
#   shot_colour_box RGB       the bounding box "W H X Y" of the colour #RGB (hex) in $work/shot.png;
#   colour_in RGB X Y W H MIN true when at least MIN in 10000 pixels of the screen's area W x H at X Y
#                             are of the colour #RGB (hex; for wait_until);
#   save_and_answer TITLE PATH WHAT  waits for the real file dialog TITLE, types PATH into it, waits
#                             for the file and answers the program's message that follows with Return.

make_quarters() {
    convert -size 32x32 xc:none -fill '#ff0000' -draw 'rectangle 0,0 15,15' -fill '#00ff00' \
        -draw 'rectangle 16,0 31,15' -fill '#0000ff' -draw 'rectangle 0,16 15,31' PNG32:"$1" ||
        fail "could not make the picture"
    icotool -c -o "$2" "$1" || fail "icotool could not make the icon"
}

wait_icon_editor() {
    editor=$(wait_window '^Icon Editor of Quillora$') || return 1
    local where="inside the main window's work area, below its bars"
    [ -n "${editor_place_text:-}" ] && where=$editor_place_text
    editor_placed || fail "the icon editor does not stand $where: at $X,$Y ${WIDTH}x$HEIGHT, the main window's \
client at ${MX:-?},${MY:-?} (screen: $work/placement.png)"
}

# The editor's place: where its settings put it or, without one, inside the main window's work
# area below its menu and bars (editor_below_bars; a road names another test in $editor_place).
# Its client's top left corner lands in $ex $ey.
editor_placed() {
    wait_placed "$editor" "${editor_place:-editor_below_bars}" || return 1
    ex=$X
    ey=$Y
}

editor_below_bars() {
    eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"
    [ "$Y" -ge $((MY + 60)) ] && [ "$X" -ge "$MX" ] && [ "$X" -lt $((MX + MWIDTH)) ]
}

open_icon() {
    focus_window "$main" || fail "the main window does not take the keyboard${2:-}"
    mark_windows
    xdotool key --clearmodifiers ctrl+i
    type_into_new_dialog "$1"
    wait_icon_editor || fail "the icon editor did not open${2:-}"
}

canvas_red() {
    local box
    import -window root "$work/shot.png" 2>/dev/null || return 1
    box=$(convert "$work/shot.png" -crop 860x1024+$((ex + 420))+"$ey" +repage -fill black +opaque '#ff0000' -fill white \
        -opaque '#ff0000' -format '%@' info: 2>/dev/null)
    echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p'
}
_canvas_red_192() {
    rw=0
    read -r rw rh rx ry < <(canvas_red) && [ "${rw:-0}" = 192 ]
}
canvas_red_192_square() { _canvas_red_192 && [ "${rh:-0}" = 192 ]; }
canvas_red_quarter() {
    wait_until _canvas_red_192 || fail "${1:-}the canvas's red quarter is ${rw:-?} wide, not 192"
    cx=$((rx + ex + 420))
    cy=$((ry + ey))
}

start_program() {
    cd "${1:-$work}" || fail "no folder ${1:-$work}"
    "$program" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    app_err="$work/app.err"
    main=$(wait_main) || fail "no main window"
}

start_with_quarters() {
    make_quarters "$work/quarters.png" "$work/quarters.ico"
    start_program "$PWD"
    open_icon "$work/quarters.ico"
}

editor_keys() {
    focus_window "$editor" || fail "the icon editor does not take the keyboard"
    local k
    for k in "$@"; do
        xdotool key --clearmodifiers "$k"
        case "$k" in alt+?) wait_menu || fail "the menu of $k did not open" ;; esac
    done
}

wait_window() { wait_until _window_matching "$1"; }

answer_file_dialog() { type_into_dialog "$1" "$2"; }

colour_in() {
    local n
    import -window root "$work/shot.png" 2>/dev/null &&
        n=$(convert "$work/shot.png" -crop "$4x$5+$2+$3" +repage -fuzz 10% -fill black +opaque "#$1" \
            -fill white -opaque "#$1" -format '%[fx:int(mean*10000)]' info: 2>/dev/null) && [ "${n:-0}" -ge "$6" ]
}

save_and_answer() {
    local d
    d=$(wait_window "$1") || fail "no dialog \"$1\""
    wait_settled "$d" && focus_window "$d" || fail "the dialog \"$1\" does not take the keyboard"
    mark_windows
    type_over "$2" "$d"
    wait_file "$2" || fail "$3 was not saved"
    answer_question Return "after $3 was saved"
}

# The bounding box "W H X Y" of the colour #RGB (hex digits) in $work/shot.png.
shot_colour_box() {
    local box
    box=$(convert "$work/shot.png" -fill black +opaque "#$1" -fill white -opaque "#$1" -format '%@' info: 2>/dev/null)
    echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p'
}
