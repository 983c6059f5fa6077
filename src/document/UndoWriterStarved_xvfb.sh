#!/usr/bin/env bash
# F3 (Effects > Brighten > All Colors) right after a large photo has opened, in the real program on a
# private X display, on one core shared with ten busy loops: the first undo step of the open (the
# whole photo) is still being written by the document's background thread, which has the least of
# the processor's time and so makes almost no progress beside the loops. The command must not wait
# for that thread: the brightened photo is on the screen within 8 seconds of the key. Then Ctrl+U
# (Edit > Undo) brings the photo's own colour back from that first step, and File > Exit ends the
# program with status 0.
# A photo of 4500 x 4500 pixels in one colour, made with ImageMagick. The key goes once the load has
# ended (every thread of the program but the background writer has used no processor time for half
# a second; a command chosen during the load is refused as the window is busy) and while the writer
# still runs. The seconds from the key to the result are printed.
# Usage: UndoWriterStarved_xvfb.sh PATH-TO-quillora. QUILLORA_BUSY_LOOPS sets the busy loops (10),
# QUILLORA_RESULT_LIMIT the seconds allowed (8). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or taskset.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import taskset
start_private_session
app_err="$work/app.err"
loops=${QUILLORA_BUSY_LOOPS:-10}
limit=${QUILLORA_RESULT_LIMIT:-8}
# The waits of the load and of the result on the crowded core take longer than the usual deadline;
# the result's own limit is checked apart.
road_deadline=${QUILLORA_ROAD_DEADLINE:-120}

# The photo's colour and the same brightened (Brighten adds 5 % of 255, 13, to each channel).
colour='#804020'
bright='#8d4d2d'
convert -size 4500x4500 xc:"$colour" -quality 95 "$work/photo.jpg" || fail "could not make the photo"

busy_core "$loops"

# The threads of the program, one line each: "NICE TICKS" (the processor time used).
_threads() {
    local t rest
    for t in /proc/"$app_pid"/task/*/stat; do
        rest=$(cat "$t" 2>/dev/null) || continue
        rest=${rest##*) }
        # After the name: the state is the first field, user and system time the 12th and 13th,
        # the nice value the 17th.
        awk '{ print $17, $12 + $13 }' <<<"$rest"
    done
}
# The processor time of every thread at the program's own priority, summed.
_own_ticks() { _threads | awk '$1 != 19 { sum += $2 } END { print sum + 0 }'; }
# True while a thread of the least priority (the undo step's writer) runs.
_writer_runs() { _threads | awk '$1 == 19 { found = 1 } END { exit !found }'; }
# True once the threads at the program's own priority have used no processor time for half a
# second: the load has ended (the photo shows before it has).
_load_ended() {
    local before after
    before=$(_own_ticks)
    for _ in 1 2 3 4 5; do
        sleep 0.1
        after=$(_own_ticks)
        [ "$after" = "$before" ] || return 1
    done
}

taskset -c "$core" "$program" "$work/photo.jpg" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
wait_until colour_shown "$colour" 2% || fail "the photo is not shown"
wait_until _load_ended || fail "the program does not come to rest after the load"
_writer_runs || fail "the first undo step was written before the command could come: nothing was tested"
focus_window "$main" || fail "the main window does not take the keyboard"

start=$(date +%s.%N)
xdotool key F3
wait_until colour_shown "$bright" 2% || fail "the brightened photo is not shown within ${road_deadline} s of F3"
took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
echo "F3 to the brightened photo on the screen: $took s (beside $loops busy loops)"
awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t <= l) }' ||
    fail "the brightened photo came $took s after F3, more than $limit s"
colour_shown "$colour" 2% && fail "the photo's own colour is still on the screen beside the brightened one"

# The first undo step holds the photo as it was opened.
focus_window "$main" || fail "the main window does not take the keyboard after F3"
xdotool key --clearmodifiers ctrl+u
wait_until colour_shown "$colour" 2% || fail "Undo does not bring the photo's own colour back"

file_exit "$main"
answer_until_gone Return || fail "the program is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
