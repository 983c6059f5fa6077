# Shared by the file browser's and the full-screen viewer's tests on a private X display; sourced
# after xvfb-session.sh and document_xvfb.sh:
#   make_solid FILE COLOUR [FORMAT]  a 240 x 160 picture of one colour, in FORMAT (ImageMagick's
#                               name: PNG, JPEG, GIF, TIFF, BMP3) when given, whatever the file's
#                               name, else in the format the extension names;
#   fill_screen                 moves the main window ($main) to the top left corner, sizes it to
#                               the screen and waits until it stands there;
#   colour_box COLOUR [FUZZ]    the area of that colour in $work/shot.png (eroded, so text and small
#                               marks do not count) as "W H X Y"; false when there is none;
#   wait_box COLOUR MINW MAXW   waits for such an area MINW to MAXW wide, prints "W H X Y";
#   shot_pixel X Y              takes a screenshot and prints the colour at X Y as "R G B";
#   wait_screen_pixel X Y RGB   waits for that colour at X Y (within 40 a channel; the last seen in
#                               $seen);
#   wait_window TITLE           waits for a visible window whose name matches TITLE to keep its place
#                               and puts its id in $win and its place in $X $Y $WIDTH $HEIGHT.

make_solid() {
    local format=${3:-}
    if [ -z "$format" ]; then
        case "$1" in
        *.bmp) format=BMP3 ;;
        *.jpg) format=JPEG ;;
        esac
    fi
    case "$format" in
    "") convert -size 240x160 xc:"$2" "$1" ;;
    JPEG) convert -size 240x160 xc:"$2" -quality 95 JPEG:"$1" ;;
    TIFF) convert -size 240x160 xc:"$2" -type TrueColor -compress LZW TIFF:"$1" ;;
    *) convert -size 240x160 xc:"$2" "$format:$1" ;;
    esac || fail "could not make $1"
}

fill_screen() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    xdotool windowmove "$main" 0 0
    xdotool windowsize "$main" 1280 1000
    wait_placed "$main" '[ "$X" -le 4 ] && [ "$WIDTH" -ge 1200 ] && [ "$HEIGHT" -ge 900 ]' ||
        fail "the main window does not fill the screen: at $X,$Y ${WIDTH}x$HEIGHT"
}

colour_box() {
    local box
    box=$(convert "$work/shot.png" -fuzz "${2:-12}%" -fill black +opaque "$1" -fill white -opaque "$1" \
        -morphology Erode Square:3 -format '%@' info: 2>/dev/null)
    box=$(echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    [ -n "$box" ] || return 1
    set -- $box
    [ "$1" -gt 0 ] && [ "$1" -lt 1280 ] || return 1
    echo "$box"
}

_box_sized() {
    local bw bh bx by
    import -window root "$work/shot.png" 2>/dev/null || return 1
    read -r bw bh bx by < <(colour_box "$1") && [ "${bw:-0}" -ge "$2" ] && [ "${bw:-0}" -le "$3" ] &&
        echo "$bw $bh $bx $by"
}
wait_box() { wait_until _box_sized "$@"; }

shot_pixel() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    pixel "$1" "$2"
}

wait_screen_pixel() { wait_colour "$1" "$2" "$3" 40; }

wait_window() {
    win=$(wait_until _window_matching "$1") || return 1
    wait_settled "$win" || return 1
    eval "$(xdotool getwindowgeometry --shell "$win")"
}
