# Shared by the tests that start the real program on a private X display; sourced, not run.
#   require_tools TOOL...   exits 77 (skipped) when one of them is not installed;
#   start_private_session   makes $work, starts Xvfb on a free display and gives the program a fresh
#                           home and runtime folder (and removes them all on exit);
#   fail TEXT               reports a failure with the standard error kept in $app_err, exits 1;
#   file_exit WINDOW        File > Exit through the keyboard;
#   wait_gone               waits up to 5 s for $app_pid to end; its exit status lands in $app_status.

require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

xvfb_pid=""
app_pid=""
app_err=""
app_status=""

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}

fail() {
    echo "FAILED: $*"
    [ -n "$app_err" ] && [ -f "$app_err" ] && sed 's/^/  stderr: /' "$app_err"
    exit 1
}

start_private_session() {
    work=$(mktemp -d)
    trap cleanup EXIT

    # A free display: the server picks it and writes its number.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"

    # A private account: home without ~/.local/share, own runtime folder.
    export HOME="$work/home"
    mkdir -p "$HOME" "$work/run"
    chmod 700 "$work/run"
    export XDG_RUNTIME_DIR="$work/run"
    unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME SESSION_MANAGER
    export QT_QPA_PLATFORM=xcb
}

file_exit() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    sleep 0.2
    xdotool key --clearmodifiers alt+f
    sleep 0.4
    xdotool key x
}

wait_gone() {
    for _ in $(seq 50); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid" 2>/dev/null
            app_status=$?
            app_pid=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}
