# Shared by the GIF editor's windows' tests on a private X display; sourced with the script's
# arguments after "program" and "keep" are set. Brings in the session (scripts/xvfb-session.sh)
# and the document window's helpers (wait_main, click_at, drag, wait_pixel, ...), and adds:
#   shot NAME              a screenshot of the display, kept as NAME.png in $keep when it is set;
#   wait_window TITLE      waits (up to 10 s) for a visible window of exactly that title, prints its id;
#   window_origin ID       sets WX and WY to the window's top-left corner on the screen.
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-session.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../document/document_xvfb.sh"

shot() {
    import -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
    [ -n "${keep:-}" ] && cp "$work/shot.png" "$keep/$1.png"
    return 0
}

wait_window() {
    local id
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$id" ] &&
            { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

window_origin() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    WX=$X
    WY=$Y
}
