# Waiting for the program's windows and message boxes on a private X display; sourced after
# xvfb-session.sh ($app_pid is the program).
#   program_windows            the program's visible windows, one id a line, sorted;
#   await_new_window LIST      waits (the road's deadline) for a visible window of the program that
#                              is not in LIST (an earlier program_windows) and prints it;
#   await_window_gone ID       waits (the road's deadline) until window ID is no longer shown;
#   await_settled ID           waits until window ID keeps its place and size for half a second and
#                              sets X Y WIDTH HEIGHT (the client area on the screen);
#   focus_window ID            gives window ID the keyboard;
#   press_return_in ID         presses Return in window ID and waits for it to go.

program_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | sort; }

_new_program_window() {
    local w
    w=$(comm -13 <(echo "$1") <(program_windows) | head -n1)
    [ -n "$w" ] && echo "$w"
}
await_new_window() { wait_until _new_program_window "$1"; }

_window_not_shown() { ! program_windows | grep -qx "$1"; }
await_window_gone() { wait_until _window_not_shown "$1"; }

_settled_last=""
_window_settled() {
    local now
    now=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -v '^WINDOW\|^SCREEN' | tr '\n' ' ')
    if [ -n "$now" ] && [ "$now" = "$_settled_last" ]; then
        eval "$(xdotool getwindowgeometry --shell "$1")"
        return 0
    fi
    _settled_last=$now
    sleep 0.15
    return 1
}
await_settled() {
    _settled_last=""
    wait_until _window_settled "$1"
}

focus_window() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

press_return_in() {
    focus_window "$1"
    xdotool key --clearmodifiers Return
    await_window_gone "$1"
}
