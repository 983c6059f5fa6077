#!/usr/bin/env bash
# A command that opens a picture, chosen just after the main window was closed while a photo still
# loads, in the real program on a private X display: the program is started with a photo of
# 6000 x 4000 and, as soon as its main window shows, Alt+F4 asks the window manager to close it (the
# close waits for the load); 0.1 s later, by WAY:
#   ctrl-n        Ctrl+N (File > New);
#   toolbar-new   a click on the main toolbar's New;
#   recent        Alt+F, 1: the first recent file (a small photo listed in the settings file before
#                 the start);
#   ctrl-o        Ctrl+O (File > Open).
# The close runs once the load has returned and ends the program; the command, which waited for the
# same load, opens no window and no dialog then. The program must end with status 0, its settings
# written at the exit, and nothing on its standard error about a damaged heap. It runs on one core
# beside two busy loops, where the close and the command land inside the load.
# Usage: ChosenBesideTheClose_xvfb.sh PATH-TO-quillora WAY [SHOTS-FOLDER]. QUILLORA_BESIDE_ROUNDS
# sets the rounds (3). With a folder, the screen just after the command of each round is kept there.
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick or taskset.
set -u

ways="ctrl-n|toolbar-new|recent|ctrl-o"
program=${1:?usage: $0 path-to-quillora $ways [shots-folder]}
way=${2:?usage: $0 path-to-quillora $ways [shots-folder]}
shots=${3:-}
case "|$ways|" in
*"|$way|"*) ;;
*)
    echo "unknown way: $way"
    exit 2
    ;;
esac
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import taskset
start_private_session
app_err="$work/app.err"
rounds=${QUILLORA_BESIDE_ROUNDS:-3}

convert -size 6000x4000 xc:'#e01010' -quality 90 "$work/photo.jpg" || fail "could not make the photo"
other="$work/other.png"
make_photo "$other"

busy_core
settings="$HOME/.local/share/Brackwell/Quillora.ini"

# The command of the way, 0.1 s after the close. The toolbar's buttons are 25 pixels wide, New's
# centre 83 pixels right of the main window's client's left edge and 37 below its top.
choose() {
    local MX MY MWIDTH MHEIGHT MSCREEN MWINDOW
    case "$way" in
    ctrl-n) xdotool key --clearmodifiers ctrl+n ;;
    ctrl-o) xdotool key --clearmodifiers ctrl+o ;;
    recent) xdotool key --clearmodifiers alt+f 1 ;;
    toolbar-new)
        eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"
        xdotool mousemove $((MX + 83)) $((MY + 37)) click 1
        ;;
    esac
}

for round in $(seq "$rounds"); do
    what="$way, round $round"
    rm -f "$settings"
    mkdir -p "$(dirname "$settings")"
    printf '[File History]\n1.=%s\n' "$other" >"$settings"
    taskset -c "$core" "$program" "$work/photo.jpg" >"$work/app.out" 2>"$app_err" &
    app_pid=$!
    main=$(wait_until main_window) || fail "$what: no main window"
    wm_close "$main"
    sleep 0.1
    choose
    [ -n "$shots" ] && shoot && keep "$way-$round-chosen.png"
    ends_cleanly "$what"
    ! grep -qiE 'corrupted|double free|free\(\)|malloc' "$app_err" ||
        fail "$what: the program reported a damaged heap: $(grep -iE 'corrupted|double free|free\(\)|malloc' "$app_err" | head -1)"
done

echo "passed"
exit 0
