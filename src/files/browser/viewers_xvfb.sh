# Shared by the viewers' tests on a private X display (capture, slide show, panoramic navigator);
# sourced after scripts/xvfb-session.sh and src/document/document_xvfb.sh:
#   app_window W H [1]    waits (the road's deadline) for the program's visible window of W x H
#                         pixels and prints its id; with 1, looks once;
#   set_ini SECTION KEY=VALUE...  writes a section of settings into the program's Quillora.ini
#                         before its start;
#   start_in_folder FOLDER  makes FOLDER the user's pictures folder (where the browser starts),
#                         starts "$program" and waits for the main window ($main);
#   open_browser          File > Browse To Load Or Slide Show > the first item; waits for the browser
#                         window docked (browser_docked): its id in $browser, its place in $bx $by,
#                         its height in $bh;
#   browser_docked WINDOW waits until the browser stands docked below the main window's bars and
#                         stretched to its tool column ($main maximised), still for a moment;
#   start_slide_show      the browser's Slide Show button (the first of the strip at its bottom), then
#                         Yes to the settings question;
#   centre_colour         the screen's colour at its centre as "R G B" (the screen in $work/shot.png);
#   shot_matches FILE X Y W H [FUZZ]  true when the screen's area W x H at X Y equals FILE (the
#                         screen is taken into $work/shot.png; FUZZ, 3%, absorbs the visual's rounding).

_app_window_now() {
    local w g
    for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        g=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p')
        [ "$g" = "$1x$2" ] && { echo "$w"; return 0; }
    done
    return 1
}
app_window() {
    if [ "${3:-}" = 1 ]; then
        _app_window_now "$1" "$2"
    else
        wait_until _app_window_now "$1" "$2"
    fi
}

set_ini() {
    local ini="$HOME/.local/share/Brackwell/Quillora.ini" kv
    mkdir -p "$(dirname "$ini")"
    chmod 700 "$HOME/.local" "$HOME/.local/share" "$HOME/.local/share/Brackwell"
    printf '[%s]\n' "$1" >>"$ini"
    shift
    for kv in "$@"; do
        printf '%s\n' "$kv" >>"$ini"
    done
}

start_in_folder() {
    pictures_folder "$1"
    "$program" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    main=$(wait_main) || fail "no main window"
}

open_browser() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    open_menu "$main" f || fail "the File menu did not open"
    xdotool key b
    wait_submenu || fail "the Browse To Load Or Slide Show menu did not open"
    xdotool key Return
    browser=$(wait_until _window_matching '^File Browser')
    [ -n "$browser" ] || fail "the file browser did not open"
    browser_docked "$browser" || fail "the browser is not docked below the main window's bars and stretched to its \
tool column: at $X,$Y ${WIDTH}x$HEIGHT, the main window's client at $MX,$MY ${MWIDTH}x$MHEIGHT (screen: $work/placement.png)"
    bx=$X
    by=$Y
    bh=$HEIGHT
}

# The browser's dock: the browser's client below the main window's menu, toolbar and progress bar;
# with a window manager the main window maximised (the browser's placement asks for it) and the
# browser's frame reaching down to the status bar (the tool column's height, less a few pixels).
docked_below_bars() {
    eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"
    [ "$Y" -ge $((MY + 60)) ] || return 1
    [ -n "$wm_pid" ] || return 0
    [ "$MWIDTH" -ge 1270 ] && [ $((Y + HEIGHT)) -le $((MY + MHEIGHT)) ] && [ $((Y + HEIGHT)) -ge $((MY + MHEIGHT - 48)) ]
}

browser_docked() {
    wait_placed "$1" docked_below_bars
}

# The question before the show: a window of the program named "Quillora" besides the main window
# (--all: every condition must hold, not any of them).
_show_question() {
    local w width
    for w in $(command xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quillora$' 2>/dev/null); do
        width=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
        [ "$w" != "$main" ] && [ "${width:-0}" -gt 100 ] && { echo "$w"; return 0; }
    done
    return 1
}
_question_gone() { ! command xdotool search --all --onlyvisible --pid "$app_pid" --name '^Quillora$' 2>/dev/null | grep -qx "$1"; }
start_slide_show() {
    local question
    click_at $((bx + 36)) $((by + bh - 26))
    question=$(wait_until _show_question) || fail "no question before the show"
    # On a loaded machine the window manager can give the keyboard back to another window after the
    # question took it: Return again while the question stays.
    for _ in 1 2 3; do
        focus_window "$question" || fail "the question before the show ($question) does not take the keyboard \
(it is on $(command xdotool getwindowfocus 2>/dev/null))"
        xdotool key --clearmodifiers Return
        wait_until _question_gone "$question" && return 0
    done
    fail "the question before the show stays"
}

centre_colour() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    pixel 640 517
}

shot_matches() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "$4x$5+$2+$3" +repage "$work/shot-crop.png" || return 1
    [ "$(differing_pixels "$work/shot-crop.png" "$1" "${6:-3%}")" = "0" ]
}
