# Shared by the document window's tests on a private X display; sourced after xvfb-session.sh
# (which has main_window, pixel, near and red_block):
#   make_photo FILE [C1 C2 C3 C4]  the test photo, red | green over blue | yellow (or C1 | C2 over
#                      C3 | C4, as "#rrggbb");
#   wait_block COLOUR  waits for the photo's block of that colour (its top left) and prints "W H X Y";
#   check_photo X Y WHAT [C1 C2 C3 C4]  checks the centres of the four blocks of the photo whose top
#                      left is X Y on the screen ($work/shot.png taken now);
#   colour_shown COLOUR [FUZZ]  true when COLOUR (within FUZZ, 10 %) covers 3 % of the screen or more
#                      (a large photo of one colour shows);
#   app_at_rest        true once the program ($app_pid) has used no processor time for half a second;
#   photo_on_screen FILE  the screen's picture of the photo at $x0 $y0 into FILE;
#   showing_photo FILE  true when the screen shows that picture where the photo stands;
#   brighten_photo     F3 on the photo, which has the keyboard: every block lighter, the screen's
#                      picture of it kept in $work/brightened.png;
#   open_file PATH     File > Open of PATH on the main window ($main), typed into the file dialog,
#                      and waits for the dialog to go (the windows before it marked);
#   title_bar_above X Y  prints the height of the first blue band (a title bar) above X Y;
#   title_button X Y N   clicks the N-th button from the right (1 close, 2 maximise or restore, 3
#                      minimise) of the document window whose picture's top left is X Y;
#   maximise_document X Y  double-clicks that window's title bar and waits for the main window's
#                      title to name the document ("Quillora - [caption]");
#   wait_main_title TITLE  waits for the main window's title to be TITLE;
#   wait_main          waits for the main window to be mapped and settled and prints its id;
#   wait_red_block [MINW MAXW MINH MAXH]  waits for the photo's red block (or a red area of that
#                      size) on the screen and prints "W H X Y";
#   click_at X Y       moves the pointer there, clicks;
#   open_converter_menu  opens File > File Format Converter from $main, menu by menu;
#   open_batch_convert_png  then its Batch Convert > Convert To PNG; $win is the converter;
#   pick_tool COL ROW  picks a tool on the main window's palette ($main);
#   drag X1 Y1 X2 Y2   drags the left button;
#   wait_pixel X Y RGB [LIMIT]  waits for a screen pixel to show a colour (last one seen: $seen);
#   wait_question      waits for the program's question (the new window in front with the
#                      keyboard that keeps still; mark_windows before the command that asks it);
#   answer_question KEY [WHEN]  answers it with KEY and waits for it to go;
#   answer_until_gone KEY  answers every question with KEY until the program has ended;
#   start_with_photo FILE  makes the photo, starts "$program" with it, sets $main, $x0 and $y0;
#   only_main          true when the program shows no window but the main window $main (a message
#                      would be one);
#   no_message         true when no message is shown now, nor once the screen has stood still since
#                      (a message that came late would have been drawn meanwhile), nor after that;
#   save_as_png PATH   File > Save As PNG > Non-Transparent && Not Interlaced on $main, PATH typed
#                      into the save dialog ($dialog); waits for the dialog to go and for the file
#                      (the question "Load the saved file?" comes next);
#   save_as_others N TITLE  File > Save As Others on $main, the item N steps down its submenu from
#                      the first (0 icon, 1 cursor), and waits for the window TITLE it shows, settled
#                      with the keyboard: its id in $win, its client's corner in $wx $wy;
#   exit_changed       File > Exit answering Yes to the question about the changed picture;
#   exit_unchanged     File > Exit with nothing changed;
#   busy_core [N]      the last core the road may use ($core), shared from now on with N busy
#                      loops (two) that end with the road: run the program there (taskset -c "$core");
#   ends_cleanly WHAT  waits for the program's end, which must come with status 0 and the settings
#                      file ($settings, set by the road) written at the exit (the options are written
#                      then, and only then);
#   start_large_view FILE  starts "$program" with FILE (cyan with a 200 x 200 red square), sets $main,
#                      maximises the picture's window in the main window (a double click on its
#                      caption, just above the picture) so that the view is large, and waits for
#                      the red square;
#   at WHAT RGB X Y... each pixel of $work/shot.png named is within 40 of RGB; those that are not are
#                      added to $wrong.

# The test photo: 240 x 160, red | green over blue | yellow (or the four colours given), each block
# 120 x 80.
make_photo() {
    convert -size 120x80 xc:"${2:-#ff0000}" -size 120x80 xc:"${3:-#00ff00}" +append \
        \( -size 120x80 xc:"${4:-#0000ff}" -size 120x80 xc:"${5:-#ffff00}" +append \) -append \
        -quality 95 "$1" || fail "could not make the photo"
}

# The eroded area of COLOUR on the screen as "W H X Y" when it is one of the photo's blocks (so no
# small mark of an icon or a sliver of a covered window counts).
_block_of() {
    local box bw bh
    import -window root "$work/shot.png" 2>/dev/null || return 1
    box=$(convert "$work/shot.png" -fuzz 20% -fill black +opaque "$1" -fill white -opaque "$1" \
        -morphology Erode Square:4 -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    read -r bw bh _ <<<"$box"
    [ "${bw:-0}" -ge 100 ] && [ "${bw:-0}" -le 125 ] && [ "${bh:-0}" -ge 60 ] && [ "${bh:-0}" -le 85 ] && echo "$box"
}
wait_block() { wait_until _block_of "$1"; }

# True when COLOUR (within FUZZ) covers 3 % of the screen or more: only that colour counts, not the
# white the screen shows anyway.
colour_shown() {
    local share
    import -window root "$work/shot.png" 2>/dev/null || return 1
    share=$(convert "$work/shot.png" -fuzz "${2:-10%}" -fill black +opaque "$1" -fill white -opaque "$1" \
        -colorspace gray -format '%[fx:int(mean*100)]' info: 2>/dev/null) || return 1
    [ "${share:-0}" -ge 3 ]
}

# True once the program has used no processor time for half a second.
_cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat" 2>/dev/null; }
app_at_rest() {
    local before after
    before=$(_cpu_ticks) || return 1
    for _ in 1 2 3 4 5; do
        sleep 0.1
        after=$(_cpu_ticks) || return 1
        [ "$after" = "$before" ] || return 1
    done
}

# The screen's picture of the test photo (240 x 160 at $x0 $y0) into FILE.
photo_on_screen() { shoot && convert "$work/shot.png" -crop "240x160+$x0+$y0" +repage "$1" 2>/dev/null; }
# True when the screen shows the picture of FILE where the photo stands.
showing_photo() {
    photo_on_screen "$work/now.png" &&
        [ "$(differing_pixels "$work/now.png" "$1" 1%)" = 0 ]
}

# F3 (Effects > Brighten > All Colors) on the test photo, which has the keyboard: every block's
# centre becomes lighter, the screen keeps still, and its picture of the photo is kept in
# $work/brightened.png.
_brightened() { shoot && ! near "$(pixel $((x0 + 60)) $((y0 + 40)))" "255 0 0" 4; }
brighten_photo() {
    local probe dx dy r g b got gr gg gb
    xdotool key --clearmodifiers F3
    wait_until _brightened || fail "F3 did not brighten the picture"
    wait_screen_still || fail "the screen does not keep still after F3"
    photo_on_screen "$work/brightened.png" || fail "no screenshot"
    for probe in "60 40 255 0 0" "180 40 0 255 0" "60 120 0 0 255" "180 120 255 255 0"; do
        read -r dx dy r g b <<<"$probe"
        got=$(convert "$work/brightened.png" -format "%[fx:int(255*p{$dx,$dy}.r+0.5)] %[fx:int(255*p{$dx,$dy}.g+0.5)] %[fx:int(255*p{$dx,$dy}.b+0.5)]" info:)
        read -r gr gg gb <<<"$got"
        [ "$gr" -ge "$r" ] && [ "$gg" -ge "$g" ] && [ "$gb" -ge "$b" ] && ! near "$got" "$r $g $b" 4 ||
            fail "F3 did not brighten the block at $dx,$dy of the photo: $got (was $r $g $b)"
    done
}

# check_photo X Y WHAT [C1 C2 C3 C4]: each block's centre on the screen is its colour.
check_photo() {
    local x=$1 y=$2 what=$3 probe dx dy want got
    shift 3
    local colours=("${1:-#ff0000}" "${2:-#00ff00}" "${3:-#0000ff}" "${4:-#ffff00}") i=0
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    for probe in "60 40" "180 40" "60 120" "180 120"; do
        read -r dx dy <<<"$probe"
        want=$(printf '%d %d %d' "0x${colours[i]:1:2}" "0x${colours[i]:3:2}" "0x${colours[i]:5:2}")
        got=$(pixel $((x + dx)) $((y + dy)))
        near "$got" "$want" || fail "$what: the block at $((x + dx)),$((y + dy)) is $got, not $want"
        i=$((i + 1))
    done
}

# File > Open of PATH: the file dialog's name box takes the whole path.
open_file() {
    focus_window "$main" || fail "the window $main does not take the keyboard"
    mark_windows
    open_menu "$main" f || fail "the File menu did not open"
    xdotool key o
    type_into_new_dialog "$1"
    wait_window_gone "$dialog" || fail "the file dialog stays open after \"$1\""
    also_marked "$dialog"
}

# The height of the first blue band (a title bar) above the screen's pixel X Y, within 400 pixels
# ($work/shot.png as taken); false without one. A title bar is blue, with white and light or dark
# blue glyphs.
_title_pixels() { sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\)[,)].*/\1 \2 \3/p'; }
_title_colour() { [ "$3" -gt $(($1 + 40)) ] || { [ "$1" -gt 240 ] && [ "$3" -gt 240 ]; }; }
title_bar_above() {
    local top=$(($2 - 400)) r g b y
    [ "$top" -ge 0 ] || top=0
    y=$(($2 - 1))
    while read -r r g b; do
        if [ "$y" -lt $(($2 - 1)) ] && [ "$b" -gt $((r + 40)) ]; then
            echo "$y"
            return 0
        fi
        y=$((y - 1))
    done < <(convert "$work/shot.png" -crop 1x$(($2 - top))+"$1"+"$top" +repage -flip txt:- 2>/dev/null | _title_pixels)
    return 1
}

# Waits for the main window, maximised by the window manager (its place and size still), and
# prints its id; false when it did not come.
wait_main() {
    local main
    main=$(wait_until main_window) || return 1
    wait_settled "$main" || return 1
    echo "$main"
}

# Waits for the photo's red block on the screen and prints "W H X Y"; false without it. With MINW
# MAXW MINH MAXH, for a red area of another size.
_red_block_sized() {
    local bw bh bx by
    read -r bw bh bx by < <(red_block) && [ "${bw:-0}" -ge "${1:-100}" ] && [ "${bw:-0}" -le "${2:-125}" ] &&
        [ "${bh:-0}" -ge "${3:-60}" ] && [ "${bh:-0}" -le "${4:-85}" ] && echo "$bw $bh $bx $by"
}
wait_red_block() { wait_until _red_block_sized "$@"; }

# A click as a person makes it: the pointer is on the control (the server has moved it) first.
click_at() {
    xdotool mousemove --sync "$1" "$2"
    xdotool click 1
}

# Picks the tool of the main window's palette at COLUMN ROW (from 1 1, the paint brush); $main is
# the main window. The palette's pictures are 25 pixels apart below the menu bar and the toolbar.
pick_tool() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$main")"
    click_at $((X + 21 + 25 * ($1 - 1))) $((Y + 94 + 25 * ($2 - 1)))
}

# Drags the left button from X1 Y1 to X2 Y2 in steps of about 5 pixels.
drag() {
    local dx=$(($3 - $1)) dy=$(($4 - $2)) steps i
    dx=${dx#-}
    dy=${dy#-}
    steps=$(((dx > dy ? dx : dy) / 5))
    [ "$steps" -ge 1 ] || steps=1
    xdotool mousemove --sync "$1" "$2" mousedown 1
    for i in $(seq "$steps"); do
        # The pace of a hand: each move reaches the program as a move of its own.
        xdotool mousemove --sync $(($1 + ($3 - $1) * i / steps)) $(($2 + ($4 - $2) * i / steps))
        sleep 0.02
    done
    xdotool mouseup 1
}

# Waits until the screen pixel X Y is within LIMIT of "R G B"; false when it never is, with the
# last colour seen in $seen.
wait_pixel() { wait_colour "$@"; }

# Makes the test photo FILE, starts "$program" with it and waits for the main window ($main) and the
# photo's red block; $x0 $y0 is the photo's top left corner on the screen.
start_with_photo() {
    local bw bh bx by
    make_photo "$1"
    "$program" "$1" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    main=$(wait_main) || fail "no main window"
    read -r bw bh bx by < <(wait_red_block) || fail "the photo's red block is not on the screen"
    x0=$((bx - 4))
    y0=$((by - 4))
}

only_main() { [ "$(command xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | while read -r w; do
    window_geometry "$w" >/dev/null && [ -z "$window_popup" ] && echo "$w"; done | grep -vc "^$main\$")" = 0 ]; }
no_message() {
    only_main || return 1
    wait_screen_still || fail "the screen does not stand still"
    only_main
}

save_as_png() {
    # The thirteenth item of the File menu, ten steps down past the separators.
    open_menu "$main" f || fail "the File menu did not open"
    for _ in $(seq 9); do
        xdotool key --clearmodifiers Down
    done
    xdotool key --clearmodifiers Right
    wait_submenu || fail "the Save As PNG menu did not open"
    xdotool key --clearmodifiers n
    # The save dialog: its name box has the focus with the proposed name selected.
    mark_windows
    type_into_dialog 'Save' "$1"
    wait_window_gone "$dialog" || fail "the save dialog stays open"
    wait_file "$1" || fail "no file was written at $1"
}

save_as_others() {
    # The twelfth item of the File menu, eleven steps down past the separators.
    open_menu "$main" f || fail "the File menu did not open"
    for _ in $(seq 11); do
        xdotool key --clearmodifiers Down
    done
    xdotool key --clearmodifiers Right
    wait_submenu || fail "the Save As Others submenu did not open"
    for _ in $(seq "$1"); do
        xdotool key --clearmodifiers Down
    done
    xdotool key --clearmodifiers Return
    win=$(wait_until _window_matching "^$2\$") || fail "Save As Others did not show the window $2"
    wait_settled "$win" && focus_window "$win" || fail "the window $2 does not take the keyboard"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$X
    wy=$Y
}

# File > Exit on a changed picture: its question is answered Yes and the program must end with 0.
exit_changed() {
    file_exit "$main"
    answer_question Return "on File > Exit"
    _ended_well
}
# File > Exit with nothing changed: the program ends at once, with 0.
exit_unchanged() {
    file_exit "$main"
    _ended_well
}
_ended_well() {
    wait_gone || fail "the process is still running after File > Exit"
    [ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
}

# effects_window N TITLE: opens the N-th item that can be chosen of the document's Effects menu by
# the keyboard and waits for the window titled TITLE to be settled with the keyboard: its id lands
# in $win and its place on the screen in $X $Y ($WIDTH $HEIGHT its size); fails when it does not come.
effects_window() {
    local n=$1 title=$2
    open_menu "$main" c || fail "the Effects menu did not open"
    for _ in $(seq $((n - 1))); do
        xdotool key Down
    done
    xdotool key Return
    win=$(wait_dialog "$title") || fail "the window \"$title\" did not open"
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

# Waits for the program's question (a dialog in front, with the keyboard, not among the windows
# noted by mark_windows before the command that asks it) and prints its id, once it has kept its
# place for a moment with the keyboard: a dialog the program shows only for a moment, gone before
# it keeps still, is passed over for the one that stays (as wait_new_window does), so that the
# answer goes to the question that waits for it.
_question_shown() {
    local w
    w=$(command xdotool getwindowfocus 2>/dev/null) || return 1
    [ "$w" != "$main" ] && [[ "$_marked" != *" $w "* ]] && [ -n "$(window_geometry "$w")" ] &&
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _DIALOG && echo "$w"
}
wait_question() {
    local q
    _candidate=""
    q=$(wait_until _candidate_still _question_shown) || return 1
    _wait_why ""
    echo "$q"
}

# Answers each question the program asks with KEY until it has ended (File > Exit with changed
# documents); false when it is still running at the deadline.
_question_or_end() { ! kill -0 "$app_pid" 2>/dev/null || _question_shown >/dev/null; }
answer_until_gone() {
    local q
    while wait_until _question_or_end && kill -0 "$app_pid" 2>/dev/null; do
        q=$(wait_question) || continue
        xdotool key --clearmodifiers "$1"
        wait_until _gone_or_ended "$q" || return 1
    done
    wait_gone
}
_gone_or_ended() { ! kill -0 "$app_pid" 2>/dev/null || ! window_geometry "$1" >/dev/null; }

# Waits for the program's question, answers it with KEY and waits for it to go.
answer_question() {
    local q
    q=$(wait_question) || fail "no question came${2:+ $2}"
    xdotool key --clearmodifiers "$1"
    wait_window_gone "$q" || fail "the question stays open${2:+ $2}"
}

# title_button X Y N: the title bar above the picture whose top left is X Y (100 pixels in); its
# blue band ends at the frame's right edge, its buttons 20 pixels apart from 15 pixels in.
title_button() {
    local bar right r g b
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    bar=$(title_bar_above $(($1 + 100)) "$2") || fail "no title bar above the picture at $1,$2"
    right=$(($1 + 100))
    while read -r r g b && _title_colour "$r" "$g" "$b"; do
        right=$((right + 1))
    done < <(convert "$work/shot.png" -crop $((1279 - right))x1+$((right + 1))+"$bar" +repage txt:- 2>/dev/null | _title_pixels)
    click_at $((right - 15 - 20 * ($3 - 1))) $((bar - 9))
}

# The main window's title, for wait_until.
_main_title_is() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ]; }
wait_main_title() { wait_until _main_title_is "$1"; }

# maximise_document X Y CAPTION: a double click on the title bar above the picture at X Y; the main
# window's title then names the maximised document.
maximise_document() {
    local bar
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    bar=$(title_bar_above $(($1 + 100)) "$2") || fail "no title bar above the picture at $1,$2"
    xdotool mousemove --sync $(($1 + 100)) $((bar - 9))
    xdotool click --repeat 2 --delay 80 1
    wait_main_title "Quillora - [$3]" || fail "the main window's title is not \"Quillora - [$3]\" after a double click on the document's title bar"
}

# File > File Format Converter opened from the main window ($main), each menu waited for:
# "&Multi-Page TIFF" shares the letter m and opens first, Escape leaves it, two rows down lies the
# converter, Right opens it. Then Batch Convert > Convert To PNG; $win is the converter's window.
open_converter_menu() {
    open_menu "$main" f || fail "the File menu did not open"
    xdotool key m
    wait_submenu || fail "the Multi-Page TIFF menu did not open"
    xdotool key Escape
    wait_until _menu_count_is 1 || fail "the Multi-Page TIFF menu did not close"
    xdotool key Down Down Right
    wait_submenu || fail "the converter's menu did not open"
}
open_batch_convert_png() {
    open_converter_menu
    xdotool key b
    wait_until _menu_count_is 3 || fail "the Batch Convert menu did not open"
    xdotool key p
    win=$(wait_dialog 'Batch convert to PNG')
    [ -n "$win" ] || fail "the batch converter did not open"
}

busy_core() {
    core=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
    busy=()
    for _ in $(seq "${1:-2}"); do
        taskset -c "$core" sh -c 'while :; do :; done' &
        busy+=($!)
    done
    trap 'kill_own "${busy[@]}"; cleanup' EXIT
}

ends_cleanly() {
    wait_gone || fail "$1: the program is still running after it was closed"
    [ "$app_status" = 0 ] || fail "$1: the program ended with status $app_status"
    grep -q '^\[Options\]' "$settings" 2>/dev/null || fail "$1: the settings were not written at the exit"
}

start_large_view() {
    "$program" "$1" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    main=$(wait_main) || fail "no main window"
    wait_screen_still || fail "the screen does not come to rest once the program is up"
    read -r vw vh vx vy < <(red_block '#00ffff') || fail "the picture is not on the screen"
    xdotool mousemove --sync $((vx + 40)) $((vy - 12))
    xdotool click --repeat 2 --delay 80 1
    wait_until _red_block_sized 185 205 185 205 >/dev/null || fail "the picture's red square is not on the screen"
}

at() {
    local what=$1 rgb=$2 got
    shift 2
    while [ $# -ge 2 ]; do
        got=$(pixel "$1" "$2")
        near "$got" "$rgb" 40 || wrong="$wrong $what($1,$2)=$got"
        shift 2
    done
}
