# Shared by the text windows' tests on a private X display; sourced after xvfb-session.sh (which has
# fail and the waits):
#   text_window [WHEN]       waits for the window "Text" to be settled with the keyboard, sets $win
#                            and its place $X $Y (WHEN ends the failure message, e.g. " again");
#   text_window_gone [WHEN]  waits for the window "Text" to close.

text_window() {
    win=$(wait_dialog Text) || fail "the window \"Text\" did not open${1:-}"
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

text_window_gone() {
    wait_closed_window Text || fail "the window \"Text\" is still open${1:-}"
}
