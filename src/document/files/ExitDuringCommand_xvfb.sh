#!/usr/bin/env bash
# File > Exit chosen while a command works, in the real program on a private X display: a photo of
# 5000 x 5000 opened from the command line and not changed, then F3 (Effects > Brighten > All Colors)
# and at once Alt+F, x (File > Exit) in one xdotool command, the way a user who changes their mind
# presses them. The exit waits for the brighten, so the program asks about the changed picture every
# time. Odd rounds answer No (the program stays, and File > Exit then asks again and Yes ends it),
# even rounds Yes; each round ends the program with status 0, its settings written. The program runs
# on one core beside two busy loops, where the keys land inside the command's work most often.
# Usage: ExitDuringCommand_xvfb.sh PATH-TO-quillora. QUILLORA_EXIT_ROUNDS sets the rounds (4). Exits
# 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import taskset
start_private_session
app_err="$work/app.err"
rounds=${QUILLORA_EXIT_ROUNDS:-4}

# A red photo: the document shows a large red area once it has loaded (at Fit-In or not).
convert -size 5000x5000 xc:'#e01010' -quality 90 "$work/photo.jpg" || fail "could not make the photo"

busy_core
settings="$HOME/.local/share/Brackwell/Quillora.ini"

for round in $(seq "$rounds"); do
    what="round $round"
    rm -f "$settings"
    taskset -c "$core" "$program" "$work/photo.jpg" >"$work/app.out" 2>"$app_err" &
    app_pid=$!
    main=$(wait_main) || fail "$what: no main window"
    wait_until colour_shown '#e01010' 15% || fail "$what: the photo is not shown"
    # The load has ended once the program is at rest (the photo shows before it has; a command chosen
    # meanwhile is refused as the window is busy, and an exit then rightly asks nothing).
    wait_until app_at_rest || fail "$what: the program does not come to rest after the load"
    focus_window "$main" || fail "$what: the main window does not take the keyboard"
    mark_windows
    xdotool key F3 alt+f x
    question=$(wait_question) || fail "$what: File > Exit during the brighten ended the program without a question"
    if [ $((round % 2)) = 1 ]; then
        xdotool key n
        wait_window_gone "$question" || fail "$what: the question stays open after No"
        wait_screen_still || fail "$what: the screen does not keep still after No"
        kill -0 "$app_pid" 2>/dev/null || fail "$what: the program ended after No"
        exit_changed
    else
        xdotool key y
        ends_cleanly "$what"
    fi
done

echo "passed"
exit 0
