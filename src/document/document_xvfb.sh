# Shared by the document window's tests on a private X display; sourced after xvfb-session.sh
# (which has main_window, pixel, near and red_block):
#   make_photo FILE    the test photo, red | green over blue | yellow;
#   wait_main          waits for the main window to be mapped and settled and prints its id;
#   wait_red_block [MINW MAXW MINH MAXH]  waits for the photo's red block (or a red area of that
#                      size) on the screen and prints "W H X Y";
#   click_at X Y       moves the pointer there, clicks;
#   pick_tool COL ROW  picks a tool on the main window's palette ($main);
#   drag X1 Y1 X2 Y2   drags the left button;
#   wait_pixel X Y RGB [LIMIT]  waits for a screen pixel to show a colour (last one seen: $seen);
#   wait_question      waits for the program's question (the new window in front with the
#                      keyboard; mark_windows before the command that asks it);
#   answer_question KEY [WHEN]  answers it with KEY and waits for it to go;
#   answer_until_gone KEY  answers every question with KEY until the program has ended;
#   start_with_photo FILE  makes the photo, starts "$program" with it, sets $main, $x0 and $y0;
#   only_main          true when the program shows no window but the main window $main (a message
#                      would be one);
#   no_message         true when no message is shown now, nor once the screen has stood still since
#                      (a message that came late would have been drawn meanwhile), nor after that;
#   exit_changed       File > Exit answering Yes to the question about the changed picture.

# The test photo: 240 x 160, red | green over blue | yellow, each block 120 x 80.
make_photo() {
    convert -size 120x80 xc:'#ff0000' -size 120x80 xc:'#00ff00' +append \
        \( -size 120x80 xc:'#0000ff' -size 120x80 xc:'#ffff00' +append \) -append \
        -quality 95 "$1" || fail "could not make the photo"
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

# File > Exit on a changed picture: its question is answered Yes and the program must end with 0.
exit_changed() {
    file_exit "$main"
    answer_question Return "on File > Exit"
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
# noted by mark_windows before the command that asks it) and prints its id.
_question_shown() {
    local w
    w=$(command xdotool getwindowfocus 2>/dev/null) || return 1
    [ "$w" != "$main" ] && [[ "$_marked" != *" $w "* ]] && [ -n "$(window_geometry "$w")" ] &&
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _DIALOG && echo "$w"
}
wait_question() { wait_until _question_shown; }

# Answers each question the program asks with KEY until it has ended (File > Exit with changed
# documents); false when it is still running at the deadline.
_question_or_end() { ! kill -0 "$app_pid" 2>/dev/null || _question_shown >/dev/null; }
answer_until_gone() {
    local q
    while wait_until _question_or_end && kill -0 "$app_pid" 2>/dev/null; do
        q=$(_question_shown) || continue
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
