# Waiting for the program's windows and message boxes on a private X display; sourced after
# xvfb-session.sh ($app_pid is the program).
#   program_windows            the program's visible windows, one id a line, sorted;
#   await_new_window LIST      waits (up to 10 s) for a visible window of the program that is not in
#                              LIST (an earlier program_windows) and prints it;
#   await_window_gone ID       waits (up to 10 s) until window ID is no longer shown;
#   await_settled ID           waits until window ID keeps its place and size for half a second and
#                              sets X Y WIDTH HEIGHT (the client area on the screen);
#   focus_window ID            gives window ID the keyboard;
#   press_return_in ID         presses Return in window ID and waits for it to go.

program_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | sort; }

await_new_window() {
    local w
    for _ in $(seq 100); do
        w=$(comm -13 <(echo "$1") <(program_windows) | head -n1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

await_window_gone() {
    for _ in $(seq 100); do
        program_windows | grep -qx "$1" || return 0
        sleep 0.1
    done
    return 1
}

await_settled() {
    local last="" now
    for _ in $(seq 50); do
        now=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | grep -v '^WINDOW\|^SCREEN' | tr '\n' ' ')
        if [ -n "$now" ] && [ "$now" = "$last" ]; then
            eval "$(xdotool getwindowgeometry --shell "$1")"
            return 0
        fi
        last=$now
        sleep 0.25
    done
    return 1
}

focus_window() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

press_return_in() {
    focus_window "$1"
    xdotool key --clearmodifiers Return
    await_window_gone "$1"
}
