#!/usr/bin/env bash
# Commands chosen together while a command works, in the real program on a private X display: a
# photo of 5000 x 5000 opened from the command line and not changed, then F3 (Effects > Brighten >
# All Colors) and at once, in the same xdotool command as a user who changes their mind presses
# them, by ROAD:
#   exit-exit          Alt+F, x (File > Exit) twice: one question about the changed picture; Yes
#                      ends the program with status 0 and asks nothing more;
#   exit-close-all     File > Exit, then Alt+F, a (File > Close All): the same;
#   exit-close-all-no  the same keys, both questions (the exit's, then Close All's) answered No:
#                      the program stays with the brightened picture, and Ctrl+T (Close Current
#                      Window) on it still asks; No keeps it, and File > Exit asks again and Yes
#                      ends the program;
#   close-open-existing  Ctrl+T, then Ctrl+J (File > Open In Existing Window): the close asks about
#                      the brightened picture and Yes closes it; the open dialog comes then, and
#                      the file typed into it opens in a document window of its own;
#   close-recent-close Ctrl+T, the second recent file (Alt+F, 2: a small photo listed in the settings
#                      file before the start, the photo opened being the first), Ctrl+T again:
#                      Yes to the close's question, and the recent file opens and stays open (the
#                      second close was chosen on the picture that has gone).
# The program runs on one core beside two busy loops, where the keys land inside the brighten's
# work. Each round starts the program anew and ends it with status 0, its settings written.
# Usage: ChosenDuringCommand_xvfb.sh PATH-TO-quillora ROAD [SHOTS-FOLDER]. QUILLORA_CHOSEN_ROUNDS
# sets the rounds (2). With a folder, the screen at the first question and at the end of each
# round are kept there. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

roads="exit-exit|exit-close-all|exit-close-all-no|close-open-existing|close-recent-close"
program=${1:?usage: $0 path-to-quillora $roads [shots-folder]}
road=${2:?usage: $0 path-to-quillora $roads [shots-folder]}
shots=${3:-}
case "|$roads|" in
*"|$road|"*) ;;
*)
    echo "unknown road: $road"
    exit 2
    ;;
esac
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import taskset
start_private_session
app_err="$work/app.err"
rounds=${QUILLORA_CHOSEN_ROUNDS:-2}

# A red photo: the document shows a large red area once it has loaded (at Fit-In or not), a lighter
# one once brightened. The file the road opens besides it is the test photo in colours of its own.
convert -size 5000x5000 xc:'#e01010' -quality 90 "$work/photo.jpg" || fail "could not make the photo"
other="$work/other.png"
colours=("#ff00ff" "#00ffff" "#ff8000" "#008000")
make_photo "$other" "${colours[@]}"

busy_core
settings="$HOME/.local/share/Brackwell/Quillora.ini"

brightened="#ed1d1d" # the photo's red once brightened

# The recent files list the photo opened first and the other photo, listed before the start, second
# (the File menu's items 1 and 2), for wait_until.
_recent_listed() {
    [ "$(sed -n 's/\r$//; /^[12]\.=/p' "$settings" 2>/dev/null | tr '\n' ' ')" = "1.=$work/photo.jpg 2.=$other " ]
}

# Waits for the other photo in a document window: its four blocks, and a title bar above them.
_other_in_window() {
    local bx by
    read -r _ _ bx by < <(wait_block "${colours[0]}") || return 1
    check_photo $((bx - 4)) $((by - 4)) "$1" "${colours[@]}"
    title_bar_above $((bx + 96)) $((by - 4)) >/dev/null || fail "$1: no document window's title bar above the picture"
}

# Waits for the program's end or a new question (marked windows aside); true when a question came
# (a program that neither ends nor asks is left to ends_cleanly).
_question_came() {
    wait_until _question_or_end && kill -0 "$app_pid" 2>/dev/null && _question_shown >/dev/null
}

for round in $(seq "$rounds"); do
    what="$road, round $round"
    rm -f "$settings"
    if [ "$road" = close-recent-close ]; then
        mkdir -p "$(dirname "$settings")"
        printf '[File History]\n1.=%s\n' "$other" >"$settings"
    fi
    taskset -c "$core" "$program" "$work/photo.jpg" >"$work/app.out" 2>"$app_err" &
    app_pid=$!
    main=$(wait_main) || fail "$what: no main window"
    wait_until colour_shown '#e01010' || fail "$what: the photo is not shown"
    wait_until app_at_rest || fail "$what: the program does not come to rest after the load"
    focus_window "$main" || fail "$what: the main window does not take the keyboard"
    mark_windows
    case "$road" in
    exit-exit) xdotool key F3 alt+f x alt+f x ;;
    exit-close-all | exit-close-all-no) xdotool key F3 alt+f x alt+f a ;;
    close-open-existing) xdotool key F3 ctrl+t ctrl+j ;;
    close-recent-close)
        wait_until _recent_listed || fail "$what: the recent files do not list the photo and then $other"
        xdotool key F3 ctrl+t alt+f 2 ctrl+t
        ;;
    esac
    question=$(wait_question) || fail "$what: no question came about the brightened picture"
    wait_screen_still || fail "$what: the screen does not keep still with the question"
    [ -n "$shots" ] && cp "$work/shot.png" "$shots/$road-$round-question.png"
    also_marked "$question"
    case "$road" in
    exit-exit | exit-close-all)
        xdotool key y
        ! _question_came || fail "$what: a second question came after Yes to the exit's"
        ends_cleanly "$what"
        continue
        ;;
    exit-close-all-no)
        xdotool key n
        wait_window_gone "$question" || fail "$what: the exit's question stays open after No"
        second=$(wait_question) || fail "$what: Close All asked nothing after No to the exit (the program $(kill -0 "$app_pid" 2>/dev/null && echo "stays" || echo "ended"))"
        wait_screen_still || fail "$what: the screen does not keep still with Close All's question"
        [ -n "$shots" ] && cp "$work/shot.png" "$shots/$road-$round-question-2.png"
        also_marked "$second"
        xdotool key n
        wait_window_gone "$second" || fail "$what: Close All's question stays open after No"
        wait_until app_at_rest || fail "$what: the program does not come to rest after No, No"
        no_message || fail "$what: a further question or message came after No, No"
        kill -0 "$app_pid" 2>/dev/null || fail "$what: the program ended after No, No"
        colour_shown "$brightened" 2% || fail "$what: the brightened picture is not shown after No, No"
        focus_window "$main" || fail "$what: the main window does not take the keyboard after No, No"
        mark_windows
        xdotool key --clearmodifiers ctrl+t
        closing=$(wait_question) || fail "$what: Ctrl+T closed the changed picture without a question after No, No"
        wait_screen_still || fail "$what: the screen does not keep still with the close's question"
        [ -n "$shots" ] && cp "$work/shot.png" "$shots/$road-$round-question-3.png"
        xdotool key n
        wait_window_gone "$closing" || fail "$what: the close's question stays open after No"
        colour_shown "$brightened" 2% || fail "$what: the brightened picture is not shown after No to the close"
        ;;
    close-open-existing)
        xdotool key y
        wait_window_gone "$question" || fail "$what: the close's question stays open after Yes"
        dialog=$(wait_new_window) || fail "$what: no open dialog came after the close"
        type_over "$other" "$dialog"
        wait_window_gone "$dialog" || fail "$what: the open dialog stays open after \"$other\""
        _other_in_window "$what: the file picked" ||
            fail "$what: the file picked in the open dialog is not on the screen"
        ;;
    close-recent-close)
        xdotool key y
        wait_window_gone "$question" || fail "$what: the close's question stays open after Yes"
        # The recent file goes to the top of the list as it opens.
        _other_in_window "$what: the recent file" ||
            fail "$what: the recent file is not on the screen after the close ($(grep -qxF "1.=$other" "$settings" &&
                echo "it opened, and its window went again" || echo "it did not open"))"
        # It stays: nothing closes it once the program has come to rest.
        wait_until app_at_rest || fail "$what: the program does not come to rest after the recent file opened"
        no_message || fail "$what: a question or message came after the recent file opened"
        _other_in_window "$what: the recent file, at rest" ||
            fail "$what: the recent file is not on the screen once the program has come to rest"
        ;;
    esac
    if [ "$road" != exit-close-all-no ]; then
        ! colour_shown '#e01010' || fail "$what: the photo is still on the screen"
    fi
    [ -n "$shots" ] && shoot && cp "$work/shot.png" "$shots/$road-$round-end.png"
    case "$road" in
    exit-close-all-no) exit_changed ;;
    *) exit_unchanged ;;
    esac
    grep -q '^\[Options\]' "$settings" 2>/dev/null || fail "$what: the settings were not written at the exit"
done

echo "passed"
exit 0
