# Shared by the text windows' tests on a private X display; sourced after xvfb-session.sh (which has
# fail):
#   text_window [WHEN]       waits (up to 8 s) for the window "Text", sets $win and its place $X $Y
#                            (WHEN ends the failure message, e.g. " again");
#   text_window_gone [WHEN]  waits (up to 8 s) for the window "Text" to close.

text_window() {
    win=""
    for _ in $(seq 40); do
        win=$(xdotool search --onlyvisible --name '^Text$' 2>/dev/null | head -n1) && [ -n "$win" ] && break
        sleep 0.2
    done
    [ -n "$win" ] || fail "the window \"Text\" did not open${1:-}"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

text_window_gone() {
    for _ in $(seq 40); do
        xdotool search --onlyvisible --name '^Text$' >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    fail "the window \"Text\" is still open${1:-}"
}
