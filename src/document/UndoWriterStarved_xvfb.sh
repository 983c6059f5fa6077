#!/usr/bin/env bash
# F3 (Effects > Brighten > All Colors) right after a large photo has opened, in the real program on a
# private X display, on one core shared with two busy loops, while the first undo step of the open
# (the whole photo) is still being written by the document's background thread, which has the least
# of the processor's time. The road holds that thread still once it has written a part of the file
# (quillora_thread_hold: no clock, the thread simply makes no progress, as on a crowded core) and
# keeps it held through F3, Ctrl+U (Edit > Undo) and Ctrl+R (Edit > Redo): the command must not wait
# for the thread, so the brightened photo comes while the thread is held; Undo brings the photo's
# own colour back from that first step and Redo the brightened one; meanwhile the undo files take no
# more room than the two snapshots the document keeps (and the writer's piece in flight), and the
# runtime folder holds no picture.
# Let go, the thread's file goes, Undo brings the photo back again, and File > Exit ends the program
# with status 0 and leaves no undo file.
# A photo of 4500 x 4500 pixels in one colour, made with ImageMagick. The key goes once the load has
# ended (every thread of the program but the background writer has used no processor time for half
# a second; a command chosen during the load is refused as the window is busy).
# Usage: UndoWriterStarved_xvfb.sh PATH-TO-quillora PATH-TO-quillora_thread_hold. QUILLORA_BUSY_LOOPS
# sets the busy loops (2). Exits 77 (skipped) without Xvfb, xdotool, ImageMagick or taskset, or
# where the system lets no thread be held.
set -u

program=${1:?usage: $0 path-to-quillora path-to-quillora_thread_hold}
hold=${2:?usage: $0 path-to-quillora path-to-quillora_thread_hold}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import taskset
start_private_session
app_err="$work/app.err"
loops=${QUILLORA_BUSY_LOOPS:-2}
# The waits of the load and of the result on the crowded core take longer than the usual deadline.
road_deadline=${QUILLORA_ROAD_DEADLINE:-120}

# The photo's colour and the same brightened (Brighten adds 5 % of 255, 13, to each channel).
colour='#804020'
bright='#8d4d2d'
convert -size 4500x4500 xc:"$colour" -quality 95 "$work/photo.jpg" || fail "could not make the photo"
# A snapshot of the photo: the file's header and its rows of 13500 bytes.
snapshot=$((54 + 13500 * 4500))
private="$HOME/.cache/quillora-$(id -u)"

busy_core "$loops"
hold_pid=""
trap 'kill_own "${busy[@]}" $hold_pid; cleanup' EXIT

# The threads of the program, one line each: "TID NICE TICKS" (the processor time used).
_threads() {
    local t rest
    for t in /proc/"$app_pid"/task/*/stat; do
        rest=$(cat "$t" 2>/dev/null) || continue
        local tid=${rest%% *}
        rest=${rest##*) }
        # After the name: the state is the first field, user and system time the 12th and 13th,
        # the nice value the 17th.
        awk -v tid="$tid" '{ print tid, $17, $12 + $13 }' <<<"$rest"
    done
}
# The processor time of every thread at the program's own priority, summed.
_own_ticks() { _threads | awk '$2 != 19 { sum += $3 } END { print sum + 0 }'; }
# The thread of the least priority (the undo step's writer), when one runs.
_writer() { _threads | awk '$2 == 19 { print $1; exit }'; }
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
# The writer's file and the bytes in it.
_writers_file() { find "$private" -name '*bg*.m_temp' 2>/dev/null | head -n 1; }
_written() { local f; f=$(_writers_file); [ -n "$f" ] && stat -c %s "$f" 2>/dev/null || echo 0; }
_eight_mib_written() { [ "$(_written)" -ge $((8 << 20)) ]; }
# The room the files under a folder take on the disk, in bytes.
_room() { du -s -B1 "$1" 2>/dev/null | awk '{ print $1 }'; }
_writers_file_gone() { [ -z "$(_writers_file)" ]; }
_held() { grep -q '^held$' "$work/hold.out" 2>/dev/null; }
_hold_ended() { ! kill -0 "$hold_pid" 2>/dev/null; }

taskset -c "$core" "$program" "$work/photo.jpg" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
wait_until colour_shown "$colour" 2% || fail "the photo is not shown"
wait_until _load_ended || fail "the program does not come to rest after the load"
writer=$(_writer)
[ -n "$writer" ] || fail "the first undo step was written before the command could come: nothing was tested"
wait_until _eight_mib_written || fail "the writer wrote no 8 MiB of the first undo step ($(_written) bytes)"

# The writer held: the helper's standard input is the pipe the road closes to let it go.
mkfifo "$work/hold.in"
taskset -c "$core" "$hold" "$writer" <"$work/hold.in" >"$work/hold.out" 2>"$work/hold.err" &
hold_pid=$!
exec {hold_fd}>"$work/hold.in"
_held_or_refused() { _held || _hold_ended; }
wait_until _held_or_refused || fail "the writer is not held"
if ! _held; then
    wait "$hold_pid"
    [ $? = 77 ] && { echo "skipped: $(cat "$work/hold.err")"; exit 77; }
    fail "the writer could not be held: $(cat "$work/hold.err")"
fi
held_at=$(_written)
[ "$held_at" -lt "$snapshot" ] || fail "the writer had written the whole step before it was held: nothing was tested"
echo "the writer held with $held_at of $snapshot bytes written"

focus_window "$main" || fail "the main window does not take the keyboard"
xdotool key F3
wait_until colour_shown "$bright" 2% || fail "the brightened photo is not shown while the writer is held"
colour_shown "$colour" 2% && fail "the photo's own colour is still on the screen beside the brightened one"
# Two snapshots, the piece the writer had in flight when it was held (1 MiB, which the command
# writes as well) and the folders' own blocks.
room=$(_room "$private")
echo "the undo files take $room bytes for two snapshots of $snapshot bytes"
[ "$room" -le $((2 * snapshot + (1 << 20) + (256 << 10))) ] ||
    fail "the undo files take $room bytes, more than two snapshots"
run_room=$(_room "$XDG_RUNTIME_DIR")
[ "$run_room" -le $((1 << 20)) ] || fail "the runtime folder holds $run_room bytes"

# The first undo step holds the photo as it was opened, the second the brightened one.
focus_window "$main" || fail "the main window does not take the keyboard after F3"
xdotool key --clearmodifiers ctrl+u
wait_until colour_shown "$colour" 2% || fail "Undo does not bring the photo's own colour back while the writer is held"
xdotool key --clearmodifiers ctrl+r
wait_until colour_shown "$bright" 2% || fail "Redo does not bring the brightened photo back while the writer is held"
[ "$(_written)" = "$held_at" ] || fail "the writer was not held throughout ($(_written) bytes written)"

# Let go: the writer's pieces join the step and its file goes.
exec {hold_fd}>&-
wait_until _hold_ended || fail "the writer's hold does not end"
wait "$hold_pid" || fail "the writer's hold failed: $(cat "$work/hold.err")"
hold_pid=""
wait_until _writers_file_gone || fail "the writer's file stays after it was let go"
focus_window "$main" || fail "the main window does not take the keyboard after the writer went"
xdotool key --clearmodifiers ctrl+u
wait_until colour_shown "$colour" 2% || fail "Undo does not bring the photo's own colour back after the writer went"

file_exit "$main"
answer_until_gone Return || fail "the program is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
left=$(find "$private" "$XDG_RUNTIME_DIR" -name '*.m_temp' -o -name 'instance-*' -o -name 'undo-*' 2>/dev/null)
[ -z "$left" ] || fail "the program left undo files: $left"
echo "passed"
exit 0
