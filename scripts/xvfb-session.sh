# Shared by the tests that start the real program on a private X display (roads); sourced, not run.
#   require_tools TOOL...   exits 77 (skipped) when one of them is not installed;
#   start_private_session   makes $work, gives the program a fresh home and runtime folder, starts
#                           Xvfb on a free display with the openbox window manager (none when openbox
#                           is not installed), and removes them all on exit; with
#                           wm_presses_through set before, openbox keeps no binding of a press in
#                           a window's own area (see start_window_manager);
#   pictures_folder DIR     makes DIR the private account's pictures folder (XDG), where the
#                           program's batch windows and browser start;
#   kill_own PID...         ends processes this shell started that still run (never another's);
#   fail TEXT               reports a failure with the standard error kept in $app_err and a
#                           screenshot of the moment (its path printed; it lands in the test's
#                           folder, or in QUILLORA_ROAD_SHOTS when that is set), exits 1;
#   file_exit WINDOW        File > Exit through the keyboard (the windows shown before it noted by
#                           mark_windows, so that its question is found as a new window);
#   wait_gone               waits for $app_pid to end; its exit status lands in $app_status.
#   wm_close WIN            activates WIN and presses Alt+F4: the window manager asks it to close,
#                           as its close box does, and has asked once wm_close returns (wm_sync);
#   wm_sync                 waits until the window manager has acted on everything sent before;
#   main_window             prints the program's visible window wider than 600 pixels (none: fails);
#   pixel X Y               the colour of a pixel of $work/shot.png as "R G B";
#   file_pixel FILE X Y [OPTION...]  the colour of a pixel of a picture file (read with ImageMagick's
#                           OPTIONs, such as -coalesce) as "R,G,B": numbers, as every release gives
#                           them (the name or notation it gives a colour is the release's own);
#   differing_pixels A B [FUZZ]  the number of pixels in which two pictures differ (beyond FUZZ),
#                           as a whole number: the count compare -metric AE reports, with or
#                           without the share a release adds; its report itself when that starts
#                           with no number (an error);
#   near GOT WANT [LIMIT]   true when each channel of GOT is within LIMIT (48) of WANT;
#   red_block [COLOUR]      takes $work/shot.png and prints the eroded red area (or the area of
#                           COLOUR) as "W H X Y";
#   shoot                   takes the screen into $work/shot.png;
#   keep NAME               copies $work/shot.png to the shots folder ($shots) as NAME when one is
#                           given;
#   peak_resident           the most resident memory $app_pid has held so far (VmHWM), in MB.
# Waits for a state: each ends as soon as the state is there and gives up after one deadline,
# $road_deadline seconds (QUILLORA_ROAD_DEADLINE, 30 by default); false (nothing printed) then.
#   wait_until CMD...       runs CMD until it succeeds; false also once the program has ended;
#   wait_for_window NAME [GEOMETRY]  prints the visible window named NAME (exactly), at GEOMETRY
#                           when given ("WxH" or "WxH+X+Y", the client's place on the screen);
#   window_named NAME [GEOMETRY]     the same without waiting;
#   window_geometry WIN     prints the place of a window's client as "WxH+X+Y";
#   wait_settled WIN        waits until the window has kept its place and size for half a second;
#   focus_window WIN        activates the window and waits until it has the keyboard focus (when it
#                           does not, the failure's message names the window that has it);
#   open_menu WIN KEY       Alt+KEY on the window and waits for the menu to be shown;
#   wait_menu, wait_menu_closed      waits for a menu or drop-down list of the program to be
#                           shown / gone;
#   wait_submenu            waits for a second menu (a submenu) to be shown beside the first;
#   _menu_count_is N        true when exactly N menus are shown (for wait_until);
#   wait_dialog TITLE [GEOMETRY]     waits for the window TITLE to be mapped, settled and focused
#                           and prints its id (for typing into it);
#   wait_closed_window NAME waits until no visible window is named NAME (and the window manager
#                           has taken the frames of the windows that went off the screen);
#   mark_windows            notes the program's visible windows, before a command that opens one;
#   also_marked WIN         adds a window to those noted;
#   wait_new_window         waits for a window of the program not noted by mark_windows (no menu,
#                           tip or list), settled and with the keyboard, and prints its id;
#   type_into_new_dialog TEXT  waits for the new window (a file dialog; its id in $dialog), types
#                           TEXT over its name box and takes it with Return;
#   type_over TEXT [WIN]    types TEXT over the name box of the dialog in front and takes it; with
#                           WIN (the dialog), typed again when WIN lost the keyboard meanwhile
#                           (three tries; fails when WIN lacks it still);
#   wait_window_gone WIN    waits until the window is no longer mapped and the window manager has
#                           taken its frame off the screen;
#   stacked_above WIN UNDER true when the window manager stacks WIN above UNDER (both managed
#                           client windows; for wait_until);
#   type_into_dialog PATTERN TEXT  the same for the visible window whose name matches PATTERN
#                           (xdotool's pattern), once settled with the keyboard;
#   wait_file PATH          waits for PATH to exist with something in it;
#   wait_colour X Y RGB [LIMIT]      waits for the screen's pixel X Y within LIMIT (40) of "R G B"
#                           ($work/shot.png the screen then, $seen the last colour seen);
#   wait_picture FILE X Y [FUZZ]     waits for the screen's area at X Y to equal FILE (3%);
#   wait_screen_still       waits until two screenshots a moment apart are the same
#                           ($work/shot.png the screen then; never while an animation plays).
# A window that works under a busy flag (a preview drawn row by row while a progress bar lets
# events in) ignores a click or key that comes before its work has ended, as its rules say: a road
# notes what the work will change before the change that starts it, and waits for the change:
#   note_area X Y W H       notes how the screen's area W x H at X Y looks now;
#   wait_area_changed [FUZZ]  waits until the noted area differs from what was noted (beyond FUZZ,
#                           3%) and looks the same in two looks in a row ($work/shot.png the
#                           screen then);
#   note_window_area WIN X Y W H  note_area for the area at X Y inside the client of window WIN.
#   root_picture FILE       makes FILE the root window's background (beneath every window, kept
#                           when windows go, never framed by the window manager) and waits until the
#                           screen shows it; what it shows lands in $work/root-shown.png (the server's
#                           visual may round colours);
#   root_black              the root's background black again (shown where no window covers it).

# xdotool's getwindowgeometry adds a decorated window's offset inside its frame to the window's
# place a second time (the client of a window with a 20-pixel title bar is reported 20 pixels lower
# than it is); the place comes from xwininfo here, in the same two forms (plain and --shell).
xdotool() {
    if [ "${1:-}" = getwindowgeometry ]; then
        local as_shell="" g x y w h
        shift
        [ "${1:-}" = --shell ] && { as_shell=1; shift; }
        g=$(window_geometry "$1") || { command xdotool getwindowgeometry ${as_shell:+--shell} "$1"; return; }
        w=${g%%x*} g=${g#*x}
        h=${g%%+*} g=${g#*+}
        x=${g%%+*} y=${g#*+}
        if [ -n "$as_shell" ]; then
            printf 'WINDOW=%s\nX=%s\nY=%s\nWIDTH=%s\nHEIGHT=%s\nSCREEN=0\n' "$1" "$x" "$y" "$w" "$h"
        else
            printf 'Window %s\n  Position: %s,%s (screen: 0)\n  Geometry: %sx%s\n' "$1" "$x" "$y" "$w" "$h"
        fi
        return 0
    fi
    if [ "${1:-}" = mousemove ] && [ "${2:-}" = --sync ] && [ $# -ge 4 ]; then
        # --sync waits for the pointer to move, which it never does when it stands there already
        # (xdotool then gives up only after many seconds): such a move is made without it.
        local here
        here=$(command xdotool getmouselocation 2>/dev/null)
        if [ "${here%% screen:*}" = "x:$3 y:$4" ]; then
            shift 2
            set -- mousemove "$@"
        fi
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

# kill_own PID...: ends processes this shell started, only those that still run (the number of one
# that has ended may have been given to another test's process since, as in cleanup).
kill_own() {
    local p running
    running=" $(jobs -pr | tr '\n' ' ') "
    for p; do
        [ -n "$p" ] && [[ "$running" == *" $p "* ]] && kill "$p" 2>/dev/null
    done
    return 0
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

# The failure's screenshot lands beside the test's other output (ctest runs each test in its build
# folder): ROAD-failed.png, ROAD the script's name; a further failure of the same run (one in a
# command substitution, then the road's own) takes ROAD-failed-2.png and so on.
road_dir=${QUILLORA_ROAD_SHOTS:-$PWD}
road_name=$(basename "$0" .sh)

# What a wait that gave up was waiting for (kept in a file: the waits run in command substitutions).
_wait_why() {
    if [ -n "$1" ]; then echo "$1" >"$work/wait-why"; elif [ -e "$work/wait-why" ]; then rm -f "$work/wait-why"; fi
}

fail() {
    local shot n=1
    echo "FAILED: $*"
    [ -n "${work:-}" ] && [ -s "$work/wait-why" ] && echo "  the last wait: $(cat "$work/wait-why")"
    [ -n "$app_err" ] && [ -f "$app_err" ] && sed 's/^/  stderr: /' "$app_err"
    if [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "  the X server ($DISPLAY) has ended:"
        [ -f "$work/xvfb.log" ] && sed 's/^/  xvfb: /' "$work/xvfb.log"
    elif [ -n "$xvfb_pid" ]; then
        # The count lives in a file: a failure in a subshell counts for the road too.
        [ -f "$work/failures" ] && n=$(($(cat "$work/failures") + 1))
        echo "$n" >"$work/failures"
        shot="$road_dir/$road_name-failed.png"
        [ "$n" -gt 1 ] && shot="$road_dir/$road_name-failed-$n.png"
        if import -window root "$shot" 2>/dev/null || { shot="$work/failed.png"; KEEP_WORK=1;
            import -window root "$shot" 2>/dev/null; }; then
            echo "  the screen at the failure: $shot"
            echo "  visible windows:"
            local w
            for w in $(command xdotool search --onlyvisible --name . 2>/dev/null); do
                echo "    $w $(window_geometry "$w") \"$(command xdotool getwindowname "$w" 2>/dev/null)\""
            done
        fi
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
            if [ -n "$ready" ]; then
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
# shown) when it did not come up. Its own configuration binds a press of any button in a window's
# own area to focusing and raising the window: it grabs those presses synchronously, so the X server
# holds the pointer's events from each press until openbox has done that and lets the press through,
# and merges the motions that come meanwhile into the last one (no program ever sees the others).
# With wm_presses_through set, openbox runs its own configuration without those bindings (a click
# in a window then neither focuses nor raises it; the title bar and the frame still do), for roads
# whose motions follow their press within a millisecond.
start_window_manager() {
    if ! command -v openbox >/dev/null 2>&1; then
        echo "note: openbox is not installed; the session runs without a window manager"
        return 0
    fi
    local config=() rc=/etc/xdg/openbox/rc.xml
    if [ -n "${wm_presses_through:-}" ] && [ -f "$rc" ]; then
        sed '/<context name="Client">/,/<\/context>/{/<context name="Client">/!{/<\/context>/!d}}' "$rc" \
            >"$work/openbox-rc.xml"
        config=(--config-file "$work/openbox-rc.xml")
    fi
    openbox --sm-disable "${config[@]}" >"$work/wm.log" 2>&1 &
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
    open_menu "$1" f || fail "the File menu did not open"
    mark_windows
    xdotool key x
}

# The window manager acts on what reaches it in the order it came, and the server keeps the order
# of a client's requests: once it has answered a change of the number of desktops (four or five;
# the fifth stays empty), it has acted on every key and message sent before, and what it sent the
# program then stands in the program's queue before any input sent after. Without a window manager
# there is nothing to wait for.
wm_sync() {
    [ -n "${wm_pid:-}" ] || return 0
    local now
    now=$(xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | sed -n 's/.* = \([0-9]*\)$/\1/p')
    [ -n "$now" ] || return 0
    _wm_desktops=$((now == 4 ? 5 : 4))
    command xdotool set_num_desktops "$_wm_desktops" 2>/dev/null || return 0
    wait_until _wm_answered
}
_wm_answered() { xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | grep -q " = $_wm_desktops\$"; }

# Alt+F4 on WINDOW: the window manager's close, sent to the program before wm_close returns.
wm_close() {
    command xdotool windowactivate --sync "$1" key alt+F4 2>/dev/null
    wm_sync
}

wait_gone() {
    wait_until _app_ended || return 1
    wait "$app_pid" 2>/dev/null
    app_status=$?
    app_pid=""
    return 0
}
_app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

main_window() {
    local w g
    for w in $(command xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        g=$(window_geometry "$w") || continue
        [ "${g%%x*}" -gt 600 ] && { echo "$w"; return 0; }
    done
    return 1
}

peak_resident() {
    local kb
    kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$app_pid/status" 2>/dev/null)
    [ -n "$kb" ] && echo $((kb / 1024))
}

pixel() {
    convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)] %[fx:int(255*p{$1,$2}.g+0.5)] %[fx:int(255*p{$1,$2}.b+0.5)]" info:
}

file_pixel() {
    local file=$1 x=$2 y=$3
    shift 3
    convert "$file" "$@" -format "%[fx:int(255*p{$x,$y}.r+0.5)],%[fx:int(255*p{$x,$y}.g+0.5)],%[fx:int(255*p{$x,$y}.b+0.5)]" info: 2>/dev/null
}

differing_pixels() {
    local report count
    if [ -n "${3:-}" ]; then
        report=$(compare -metric AE -fuzz "$3" "$1" "$2" null: 2>&1)
    else
        report=$(compare -metric AE "$1" "$2" null: 2>&1)
    fi
    count=${report%% *}
    if [[ $count =~ ^[0-9]+(\.[0-9]+)?(e\+?[0-9]+)?$ ]]; then
        printf '%.0f\n' "$count"
    else
        echo "$report"
    fi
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

shoot() { import -window root "$work/shot.png" 2>/dev/null; }

keep() {
    [ -n "${shots:-}" ] && cp "$work/shot.png" "$shots/$1"
    return 0
}

# The red area of the screen, or the area of COLOUR (eroded, so no small red mark of an icon counts);
# %@ is "WxH+X+Y", and a mask with nothing white reports a 0-wide or whole-screen box.
red_block() {
    local box colour=${1:-#ff0000}
    import -window root "$work/shot.png" 2>/dev/null || return 1
    box=$(convert "$work/shot.png" -fuzz 20% -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -morphology Erode Square:4 -format '%@' info: 2>/dev/null)
    echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p'
}

# Placement waits
#   wait_placed WINDOW TEST  waits until the window's place and size pass TEST, a shell command run
#                         with the window's client place and size in $X $Y $WIDTH $HEIGHT, in two
#                         readings in a row 0.3 s apart with the same geometry (a window that places
#                         itself again once the window manager has answered stands still only
#                         then); leaves them set. False at the road's deadline, with the screen of
#                         that moment in $work/placement.png.
_placed_last=""
_window_placed() {
    local now
    if eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" && [ -n "${WIDTH:-}" ]; then
        now="$X $Y $WIDTH $HEIGHT"
        if eval "$2"; then
            [ "$now" = "$_placed_last" ] && return 0
            _placed_last=$now
        else
            _placed_last=""
        fi
    fi
    sleep 0.2
    return 1
}
wait_placed() {
    _placed_last=""
    wait_until _window_placed "$1" "$2" && return 0
    import -window root "$work/placement.png" 2>/dev/null
    return 1
}
road_deadline=${QUILLORA_ROAD_DEADLINE:-30}

wait_until() {
    local end=$((SECONDS + road_deadline))
    while :; do
        "$@" && return 0
        [ "$SECONDS" -ge "$end" ] && return 1
        # A program that has ended brings no further state; the last look decides.
        if [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null; then
            "$@"
            return
        fi
        sleep 0.1
    done
}

# (Parsed in the shell itself: on a loaded machine every process started costs.) A popup (a menu,
# a drop-down list, a tip) is a window the window manager does not manage: $window_popup is 1 for
# one, empty else; $window_geom the place printed (both set only when not run in a subshell).
window_popup=""
window_geom=""
window_geometry() {
    local line x="" y="" w="" h="" viewable=""
    window_popup=""
    while IFS= read -r line; do
        case "$line" in
        *"Absolute upper-left X:"*) x=${line##*: } ;;
        *"Absolute upper-left Y:"*) y=${line##*: } ;;
        *"Width:"*) w=${line##*: } ;;
        *"Height:"*) h=${line##*: } ;;
        *"Map State: IsViewable"*) viewable=1 ;;
        *"Override Redirect State: yes"*) window_popup=1 ;;
        esac
    done < <(xwininfo -id "$1" 2>/dev/null)
    [ -n "$viewable" ] && [ -n "$w" ] || return 1
    window_geom="${w// /}x${h// /}+${x// /}+${y// /}"
    echo "$window_geom"
}

# NAME as an exact, literal window name for xdotool's pattern.
_name_pattern() { printf '^%s$' "$(sed 's/[][\.*^$(){}?+|/]/\\&/g' <<<"$1")"; }

window_named() {
    local w g
    for w in $(command xdotool search --onlyvisible --name "$(_name_pattern "$1")" 2>/dev/null); do
        g=$(window_geometry "$w") || continue
        case "${2:-}" in
        "") ;;
        *+*) [ "$g" = "$2" ] || continue ;;
        *) [ "${g%%+*}" = "$2" ] || continue ;;
        esac
        echo "$w"
        return 0
    done
    return 1
}

wait_for_window() { wait_until window_named "$@"; }

_no_window_named() { ! window_named "$1" >/dev/null && _wm_caught_up; }
wait_closed_window() { wait_until _no_window_named "$1"; }

# Microseconds since the epoch.
_now_us() { local t=${EPOCHREALTIME/./}; echo "${t#0}"; }

_settle_seen=""
_settle_since=0
_settled() {
    local now
    now=$(window_geometry "$1") || { _settle_seen=""; return 1; }
    if [ "$now" != "$_settle_seen" ]; then
        _settle_seen=$now
        _settle_since=$(_now_us)
        return 1
    fi
    [ $(($(_now_us) - _settle_since)) -ge 500000 ]
}
wait_settled() {
    _settle_seen=""
    wait_until _settled "$1"
}

# The window with the keyboard focus is the client itself or (a toolkit's focus proxy) a child of it.
_has_focus() {
    local f
    f=$(command xdotool getwindowfocus 2>/dev/null) || return 1
    [ "$f" = "$1" ] && return 0
    xwininfo -children -id "$1" 2>/dev/null | grep -q "^ *$(printf '0x%x' "$f") "
}
_focus_step() {
    _has_focus "$1" && return 0
    command xdotool windowactivate "$1" 2>/dev/null || command xdotool windowfocus "$1" 2>/dev/null
    return 1
}
# The window with the keyboard, as "ID "NAME"" (a modal window of the program that holds it, say).
_keyboard_holder() {
    local f
    f=$(command xdotool getwindowfocus 2>/dev/null) || { echo "no window"; return; }
    echo "$f \"$(command xdotool getwindowname "$f" 2>/dev/null)\""
}
focus_window() {
    wait_until _focus_step "$1" && { _wait_why ""; return 0; }
    _wait_why "the window $1 did not take the keyboard; it is on $(_keyboard_holder)"
    return 1
}

# A menu shown by the program: a mapped popup of its own that is not a tip (at least N of them;
# the toolkit does not give every menu's window its type, but a tip's).
_menu_shown() {
    local w n=0
    for w in $(command xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        window_geometry "$w" >/dev/null || continue
        [ -n "$window_popup" ] || continue
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _TOOLTIP || n=$((n + 1))
    done
    [ "$n" -ge "${1:-1}" ]
}
wait_submenu() { wait_until _menu_shown 2; }
_menu_count_is() { _menu_shown "$1" && ! _menu_shown $(($1 + 1)); }
_no_menu_shown() { ! _menu_shown; }
wait_menu() { wait_until _menu_shown; }
wait_menu_closed() { wait_until _no_menu_shown; }

open_menu() {
    focus_window "$1" || return 1
    xdotool key --clearmodifiers "alt+$2"
    wait_menu
}

wait_dialog() {
    local w
    w=$(wait_for_window "$@") || return 1
    wait_settled "$w" && focus_window "$w" || return 1
    echo "$w"
}

wait_file() { wait_until test -s "$1"; }

_colour_at() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    seen=$(pixel "$1" "$2")
    near "$seen" "$3" "${4:-40}"
}
wait_colour() {
    seen=""
    wait_until _colour_at "$@"
}

_picture_at() {
    local size
    import -window root "$work/shot.png" 2>/dev/null || return 1
    size=$(identify -format '%wx%h' "$1" 2>/dev/null) || return 1
    convert "$work/shot.png" -crop "$size+$2+$3" +repage "$work/area.png" 2>/dev/null || return 1
    [ "$(differing_pixels "$work/area.png" "$1" "${4:-3%}")" = 0 ]
}
wait_picture() { wait_until _picture_at "$@"; }

# Still: the screen is one it showed a moment before (of the last three looks, so that a blinking
# text cursor, two pictures in turn, counts as still).
_still_seen=""
_screen_still() {
    local now
    import -window root "$work/shot.png" 2>/dev/null || return 1
    now=$(convert "$work/shot.png" -format '%#' info: 2>/dev/null) || return 1
    [[ " $_still_seen " == *" $now "* ]] && return 0
    _still_seen="$now ${_still_seen%% *}"
    sleep 0.2
    return 1
}
wait_screen_still() {
    _still_seen=""
    wait_until _screen_still
}

_noted_area=""
_area_last=""
note_area() {
    _noted_area="$3x$4+$1+$2"
    _area_last=""
    import -window root "$work/shot.png" 2>/dev/null &&
        convert "$work/shot.png" -crop "$_noted_area" +repage "$work/noted-area.png" 2>/dev/null ||
        fail "the screen's area $_noted_area cannot be noted"
}
note_window_area() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    note_area $((X + $2)) $((Y + $3)) "$4" "$5"
}
_area_changed() {
    local now
    import -window root "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -crop "$_noted_area" +repage "$work/area-now.png" 2>/dev/null || return 1
    if [ "$(differing_pixels "$work/area-now.png" "$work/noted-area.png" "${1:-3%}")" = 0 ]; then
        _area_last=""
        return 1
    fi
    now=$(convert "$work/area-now.png" -format '%#' info: 2>/dev/null) || return 1
    [ "$now" = "$_area_last" ] && return 0
    _area_last=$now
    return 1
}
wait_area_changed() {
    [ -n "$_noted_area" ] || fail "wait_area_changed without note_area"
    _area_last=""
    wait_until _area_changed "$@"
}

_marked=" "
also_marked() { _marked="$_marked$1 "; }
# xdotool's search gives up on the rest of the tree when a window goes while it walks it (the
# splash going a moment after the main window came, say), and prints a short list or none: the
# windows are noted once two searches in a row agree, and the main window always.
_visible_windows() { command xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | sort | tr '\n' ' '; }
mark_windows() {
    local a b
    a=$(_visible_windows)
    for _ in $(seq 20); do
        b=$(_visible_windows)
        [ "$a" = "$b" ] && break
        a=$b
        sleep 0.05
    done
    _marked=" $a "
    [ -n "${main:-}" ] && also_marked "$main"
    return 0
}
_new_window() {
    local w
    for w in $(command xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        [[ "$_marked" == *" $w "* ]] && continue
        window_geometry "$w" >/dev/null || continue
        [ -n "$window_popup" ] && continue
        echo "$w"
        return 0
    done
    return 1
}
# The window CMD... prints (the first new window, the question in front) once it keeps still: a
# window that goes again before it keeps still (one the program shows for a moment) is passed over
# for the next one. For wait_until, after _candidate="".
_candidate=""
_candidate_still() {
    local w
    w=$("$@") || return 1
    if [ "$w" != "$_candidate" ]; then
        _candidate=$w
        _settle_seen=""
        _wait_why "the window $w \"$(command xdotool getwindowname "$w" 2>/dev/null)\" did not keep still"
    fi
    _settled "$w" || return 1
    echo "$w"
}
# Waits for a new window of the program that keeps still and takes the keyboard, and prints it.
# Why the wait gave up is kept for the failure's message.
wait_new_window() {
    local w
    _candidate=""
    _wait_why "no new window of the program came"
    w=$(wait_until _candidate_still _new_window) || return 1
    _wait_why "the new window $w \"$(command xdotool getwindowname "$w" 2>/dev/null)\" did not take the keyboard (it is on $(command xdotool getwindowfocus 2>/dev/null))"
    focus_window "$w" || return 1
    _wait_why ""
    echo "$w"
}
type_into_new_dialog() {
    dialog=$(wait_new_window) || fail "no new dialog took the keyboard"
    type_over "$1" "$dialog"
}
# A window that loses the keyboard while the text is typed (the window manager answering an
# earlier request of another window) gets its keyboard back and the whole text again; Return goes
# only to a window that still has the keyboard once the text is in, else the road fails.
type_over() {
    local try
    for try in 1 2 3; do
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 20 "$1"
        if [ -z "${2:-}" ] || _has_focus "$2"; then
            xdotool key --clearmodifiers Return
            return 0
        fi
        [ "$try" -lt 3 ] || break
        focus_window "$2" || fail "the window $2 lost the keyboard while \"$1\" was typed"
    done
    fail "the window $2 lost the keyboard each of the three times \"$1\" was typed"
}

_root_shows() {
    import -window root "$work/root-shown.png" 2>/dev/null &&
        [ "$(differing_pixels "$work/root-shown.png" "$1" 3%)" = 0 ]
}
root_picture() {
    # display sets the background and exits (with status 1, having no window to wait for).
    display -window root "$1" 2>/dev/null
    wait_until _root_shows "$1" || fail "the screen does not show the root picture $1"
}
root_black() {
    convert -size "$(command xdotool getdisplaygeometry | tr ' ' x)" xc:black "$work/root-black.png" &&
        display -window root "$work/root-black.png" 2>/dev/null
    return 0
}

# A window that goes is unmapped (or destroyed) by its program first; the window manager then takes
# its frame off the screen and, once it has, leaves it out of its client list. Until then the frame
# stays where the window was, and a click meant for the window beneath lands on the frame and is
# lost. A window is gone only when the window manager has let go of it too (a minimised one stays
# in the list, its frame unmapped, with the iconic state).
_wm_clients() { xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ,; }
_wm_let_go() {
    local id
    [ -n "$wm_pid" ] || return 0
    for id in $(_wm_clients); do
        [ $((id)) -eq $(($1)) ] || continue
        xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic
        return
    done
    return 0
}
# Every window the window manager lists is shown or minimised: none that went is still framed.
_wm_caught_up() {
    local id
    [ -n "$wm_pid" ] || return 0
    for id in $(_wm_clients); do
        window_geometry "$id" >/dev/null || xprop -id "$id" WM_STATE 2>/dev/null | grep -q Iconic || return 1
    done
}
_window_unmapped() { ! window_geometry "$1" >/dev/null && _wm_let_go "$1"; }
wait_window_gone() { wait_until _window_unmapped "$1"; }

# The window manager lists its managed windows bottom first in _NET_CLIENT_LIST_STACKING.
stacked_above() {
    local list id pos=0 at_win=-1 at_under=-1
    list=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //; s/,//g') || return 1
    for id in $list; do
        [ $((id)) -eq $(($1)) ] && at_win=$pos
        [ $((id)) -eq $(($2)) ] && at_under=$pos
        pos=$((pos + 1))
    done
    [ "$at_under" -ge 0 ] && [ "$at_win" -gt "$at_under" ]
}

_window_matching() {
    local w
    for w in $(command xdotool search --onlyvisible --name "$1" 2>/dev/null); do
        window_geometry "$w" >/dev/null && { echo "$w"; return 0; }
    done
    return 1
}
type_into_dialog() {
    dialog=$(wait_until _window_matching "$1") || fail "no dialog \"$1\""
    wait_settled "$dialog" && focus_window "$dialog" || fail "the dialog \"$1\" does not take the keyboard"
    type_over "$2" "$dialog"
}

# user_move WINDOW X Y: the user drags the window by its title bar with the real pointer (pressed
# on the title, moved in steps, released), so that its client's top left corner comes to X Y as far
# as the screen lets the pointer go. (A move asked of the window manager by another client, as
# xdotool's windowmove, has nobody's hand on the window, and the program may place it again.)
user_move() {
    local X Y WIDTH HEIGHT px py step
    eval "$(xdotool getwindowgeometry --shell "$1")"
    px=$((X + (WIDTH < 160 ? WIDTH / 2 : 60)))
    py=$((Y - 8))
    xdotool mousemove "$px" "$py" mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((px + ($2 - X) * step / 10)) $((py + ($3 - Y) * step / 10))
    done
    xdotool mouseup 1
}
