# Shared by the tests that start the real program on a private X display; sourced, not run.
#   require_tools TOOL...   exits 77 (skipped) when one of them is not installed;
#   start_private_session   makes $work, gives the program a fresh home and runtime folder, starts
#                           Xvfb on a free display with the openbox window manager (QUILLORA_NO_WM=1
#                           or no openbox installed: none), and removes them all on exit;
#   pictures_folder DIR     makes DIR the private account's pictures folder (XDG), where the
#                           program's batch windows and browser start;
#   fail TEXT               reports a failure with the standard error kept in $app_err, exits 1;
#   file_exit WINDOW        File > Exit through the keyboard;
#   wait_gone               waits up to 5 s for $app_pid to end; its exit status lands in $app_status.
#   main_window             prints the program's visible window wider than 600 pixels (none: fails);
#   pixel X Y               the colour of a pixel of $work/shot.png as "R G B";
#   near GOT WANT [LIMIT]   true when each channel of GOT is within LIMIT (48) of WANT;
#   red_block               takes $work/shot.png and prints the eroded red area as "W H X Y".

# xdotool's getwindowgeometry adds a decorated window's offset inside its frame to the window's
# place a second time (the client of a window with a 20-pixel title bar is reported 20 pixels lower
# than it is); the place comes from xwininfo here, in the same two forms (plain and --shell).
xdotool() {
    if [ "${1:-}" = getwindowgeometry ]; then
        local as_shell="" info x y w h
        shift
        [ "${1:-}" = --shell ] && { as_shell=1; shift; }
        info=$(xwininfo -id "$1" 2>/dev/null) || { command xdotool getwindowgeometry ${as_shell:+--shell} "$1"; return; }
        x=$(sed -n 's/^ *Absolute upper-left X: *\(-\{0,1\}[0-9]*\).*/\1/p' <<<"$info")
        y=$(sed -n 's/^ *Absolute upper-left Y: *\(-\{0,1\}[0-9]*\).*/\1/p' <<<"$info")
        w=$(sed -n 's/^ *Width: *\([0-9]*\).*/\1/p' <<<"$info")
        h=$(sed -n 's/^ *Height: *\([0-9]*\).*/\1/p' <<<"$info")
        if [ -n "$as_shell" ]; then
            printf 'WINDOW=%s\nX=%s\nY=%s\nWIDTH=%s\nHEIGHT=%s\nSCREEN=0\n' "$1" "$x" "$y" "$w" "$h"
        else
            printf 'Window %s\n  Position: %s,%s (screen: 0)\n  Geometry: %sx%s\n' "$1" "$x" "$y" "$w" "$h"
        fi
        return 0
    fi
    command xdotool "$@"
}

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
wm_pid=""
app_pid=""
app_err=""
app_status=""

cleanup() {
    # Only processes of this shell that still run: the number of one that has ended may have been
    # given to another test's process since (numbers come round again quickly on a busy machine).
    local running
    running=" $(jobs -pr | tr '\n' ' ') "
    [ -n "$app_pid" ] && [[ "$running" == *" $app_pid "* ]] && kill "$app_pid" 2>/dev/null
    [ -n "$wm_pid" ] && [[ "$running" == *" $wm_pid "* ]] && kill "$wm_pid" 2>/dev/null
    if [ -n "$xvfb_pid" ] && [[ "$running" == *" $xvfb_pid "* ]]; then
        # The server ends under the lock of the display numbers (see start_private_session).
        display_lock
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        display_unlock
    fi
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}

# One lock for every private session of this user. A server that is ending still owns its display
# number's sockets for a moment after it has let go of the lock file of that number: a server
# started meanwhile on the same number loses its socket when the ending one removes "its" socket,
# and its clients then get "could not connect to display". Servers start and end only under this
# lock, and an ending one is waited for, so no server ever starts beside an ending one.
display_lock_fd=""
display_lock() {
    exec {display_lock_fd}>>"${TMPDIR:-/tmp}/quillora-xvfb-$(id -u).lock"
    flock -w 60 "$display_lock_fd" || true
}
display_unlock() {
    [ -n "$display_lock_fd" ] || return 0
    flock -u "$display_lock_fd" 2>/dev/null
    exec {display_lock_fd}>&-
    display_lock_fd=""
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

    # A private account: home without ~/.local/share, own runtime folder.
    export HOME="$work/home"
    mkdir -p "$HOME" "$work/run"
    chmod 700 "$work/run"
    export XDG_RUNTIME_DIR="$work/run"
    unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME SESSION_MANAGER
    export QT_QPA_PLATFORM=xcb

    # A free display: the server picks it and writes its number. The number of a server that is
    # just ending (another test's, running beside this one, perhaps one not under our lock) can be
    # given out before that server has let go of its socket: a client then reaches the ending one,
    # or, once that one has removed the socket, no server at all. The display counts only once it
    # carries our own mark, the window manager has come up on it, and a new client still finds the
    # mark a moment later; else a new server is started.
    local attempt ready="" mark
    display_lock
    for attempt in 1 2 3 4 5; do
        : >"$work/display"
        # -noreset: by default the server starts over whenever its last client leaves (the probes
        # below, a program that has ended), and a client that connects meanwhile is turned away:
        # the toolkit then aborts the program before it shows a window.
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" \
            {display_lock_fd}>&- &
        xvfb_pid=$!
        for _ in $(seq 100); do
            [ -s "$work/display" ] && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ -s "$work/display" ]; then
            export DISPLAY=":$(head -n1 "$work/display")"
            for _ in $(seq 30); do
                xdotool getdisplaygeometry >/dev/null 2>&1 && { ready=1; break; }
                kill -0 "$xvfb_pid" 2>/dev/null || break
                sleep 0.1
            done
            if [ -n "$ready" ] && [ -z "${QUILLORA_NO_WM:-}" ]; then
                # The window manager: decorated, placed and focused windows as on a desktop.
                start_window_manager || ready=""
            fi
            if [ -n "$ready" ]; then
                # The mark lives as long as a client stays connected (the window manager; without
                # one the server forgets it at once, and reaching the server again must do).
                mark="$work-$attempt"
                xprop -root -f QUILLORA_SESSION 8s -set QUILLORA_SESSION "$mark" 2>/dev/null || ready=""
                sleep 0.3
                if [ -n "$wm_pid" ]; then
                    xprop -root QUILLORA_SESSION 2>/dev/null | grep -qF "\"$mark\"" || ready=""
                else
                    xdotool getdisplaygeometry >/dev/null 2>&1 || ready=""
                fi
                kill -0 "$xvfb_pid" 2>/dev/null || ready=""
            fi
        fi
        [ -n "$ready" ] && break
        [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
        wm_pid=""
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
        sleep 0.5
    done
    display_unlock
    [ -n "$ready" ] || fail "Xvfb did not start"
}

# Starts openbox on $DISPLAY and waits (up to 5 s) until it manages the screen; false (its messages
# shown) when it did not come up.
start_window_manager() {
    if ! command -v openbox >/dev/null 2>&1; then
        echo "note: openbox is not installed; the session runs without a window manager"
        return 0
    fi
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -f "$work/wm.log" ] && sed 's/^/  openbox: /' "$work/wm.log"
    return 1
}

pictures_folder() {
    mkdir -p "$1" "$HOME/.config"
    printf 'XDG_PICTURES_DIR="%s"\n' "$1" >"$HOME/.config/user-dirs.dirs"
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

# Placement waits
#   wait_placed WINDOW TEST [TRIES]  waits until the window's place and size pass TEST, a shell
#                         command run with the window's client place and size in $X $Y $WIDTH
#                         $HEIGHT, in two readings in a row 0.3 s apart with the same geometry (a
#                         window that places itself again once the window manager has answered
#                         stands still only then); leaves them set. False after TRIES readings (50),
#                         with the screen of that moment in $work/placement.png.
wait_placed() {
    local last="" now
    for _ in $(seq "${3:-50}"); do
        if eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" && [ -n "${WIDTH:-}" ]; then
            now="$X $Y $WIDTH $HEIGHT"
            if eval "$2"; then
                [ "$now" = "$last" ] && return 0
                last=$now
            else
                last=""
            fi
        fi
        sleep 0.3
    done
    import -window root "$work/placement.png" 2>/dev/null
    return 1
}
