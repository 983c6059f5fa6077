# Shared by the tests that start the real program on a private X display; sourced, not run.
#   require_tools TOOL...   exits 77 (skipped) when one of them is not installed;
#   start_private_session   makes $work, starts Xvfb on a free display and gives the program a fresh
#                           home and runtime folder (and removes them all on exit);
#   fail TEXT               reports a failure with the standard error kept in $app_err, exits 1;
#   file_exit WINDOW        File > Exit through the keyboard;
#   wait_gone               waits up to 5 s for $app_pid to end; its exit status lands in $app_status.
#   main_window             prints the program's visible window wider than 600 pixels (none: fails);
#   pixel X Y               the colour of a pixel of $work/shot.png as "R G B";
#   near GOT WANT [LIMIT]   true when each channel of GOT is within LIMIT (48) of WANT;
#   red_block               takes $work/shot.png and prints the eroded red area as "W H X Y".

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
    # Only processes of this shell that still run: the number of one that has ended may have been
    # given to another test's process since (numbers come round again quickly on a busy machine).
    local running
    running=" $(jobs -pr | tr '\n' ' ') "
    [ -n "$app_pid" ] && [[ "$running" == *" $app_pid "* ]] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && [[ "$running" == *" $xvfb_pid "* ]] && kill "$xvfb_pid" 2>/dev/null
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}

fail() {
    echo "FAILED: $*"
    [ -n "$app_err" ] && [ -f "$app_err" ] && sed 's/^/  stderr: /' "$app_err"
    if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "  the X server ($DISPLAY) has ended:"
        [ -f "$work/xvfb.log" ] && sed 's/^/  xvfb: /' "$work/xvfb.log"
    fi
    exit 1
}

start_private_session() {
    work=$(mktemp -d)
    trap cleanup EXIT
    # Where the scripts send the program's standard error, unless they name another file.
    app_err="$work/app.err"

    # A free display: the server picks it and writes its number. The number of a server that is
    # just ending (another test's, running beside this one) can be given out before that server
    # has let go of its socket, and a client then reaches the ending one: the display counts only
    # once clients reach it twice over and our server still runs, else a new server is started.
    local attempt ready=""
    for attempt in 1 2 3 4 5; do
        : >"$work/display"
        # -noreset: by default the server starts over whenever its last client leaves (the probes
        # below, a program that has ended), and a client that connects meanwhile is turned away:
        # the toolkit then aborts the program before it shows a window.
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
        xvfb_pid=$!
        for _ in $(seq 100); do
            [ -s "$work/display" ] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ -s "$work/display" ]; then
            export DISPLAY=":$(head -n1 "$work/display")"
            for _ in $(seq 30); do
                if xdotool getdisplaygeometry >/dev/null 2>&1; then
                    sleep 0.3
                    xdotool getdisplaygeometry >/dev/null 2>&1 && kill -0 "$xvfb_pid" 2>/dev/null && ready=1
                    break
                fi
                kill -0 "$xvfb_pid" 2>/dev/null || break
                sleep 0.1
            done
        fi
        [ -n "$ready" ] && break
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
        sleep 0.5
    done
    [ -n "$ready" ] || fail "Xvfb did not start"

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

main_window() {
    local w width
    for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        width=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
        [ "${width:-0}" -gt 600 ] && { echo "$w"; return 0; }
    done
    return 1
}

pixel() {
    convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)] %[fx:int(255*p{$1,$2}.g+0.5)] %[fx:int(255*p{$1,$2}.b+0.5)]" info:
}

near() {
    local r g b er eg eb limit=${3:-48}
    read -r r g b <<<"$1"
    read -r er eg eb <<<"$2"
    for pair in "$r $er" "$g $eg" "$b $eb"; do
        set -- $pair
        [ $(($1 > $2 ? $1 - $2 : $2 - $1)) -le "$limit" ] || return 1
    done
    return 0
}

# The red area of the screen (eroded, so no small red mark of an icon counts); %@ is "WxH+X+Y", and
# a mask with nothing white reports a 0-wide or whole-screen box.
red_block() {
    local box
    import -window root "$work/shot.png" 2>/dev/null || return 1
    box=$(convert "$work/shot.png" -fuzz 20% -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' \
        -morphology Erode Square:4 -format '%@' info: 2>/dev/null)
    echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p'
}
