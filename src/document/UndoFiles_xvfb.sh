#!/usr/bin/env bash
# Where the undo snapshots live, in the real program on a private X display: a photo and twelve F3
# (Effects > Brighten > All Colors) keep eleven snapshots, all in the instance's own folder in the
# user's cache folder, on the disk; the runtime folder ($XDG_RUNTIME_DIR, memory that a desktop
# cannot swap out) holds no more than the instance channel's small files, and Ctrl+U (Edit > Undo)
# brings back the step before the last. Then the program is killed (kill -9): its snapshots stay
# behind, until the next start, which removes them; that start and its File > Exit leave no undo
# file, no instance folder and no snapshot folder anywhere in the account or the runtime folder.
# Usage: UndoFiles_xvfb.sh PATH-TO-quillora. QUILLORA_PHOTO_SIZE sets the photo's size (1600x1200).
# Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

# The photo's grey and the same after N Brightens (each adds 13 to each channel).
shade() { printf '#%02x%02x%02x' $((0x20 + 13 * $1)) $((0x20 + 13 * $1)) $((0x20 + 13 * $1)); }
convert -size "${QUILLORA_PHOTO_SIZE:-1600x1200}" xc:"$(shade 0)" -quality 95 "$work/photo.jpg" || fail "could not make the photo"
private="$HOME/.cache/quillora-$(id -u)"
_snapshots() { find "$HOME" "$XDG_RUNTIME_DIR" -name '*.m_temp' 2>/dev/null; }
_room() { du -s -B1 "$1" 2>/dev/null | awk '{ print $1 }'; }

"$program" "$work/photo.jpg" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
wait_until colour_shown "$(shade 0)" 2% || fail "the photo is not shown"
wait_until app_at_rest || fail "the program does not come to rest after the load"
focus_window "$main" || fail "the main window does not take the keyboard"
for n in $(seq 1 12); do
    xdotool key F3
    wait_until colour_shown "$(shade "$n")" 2% || fail "the photo is not brightened $n times"
done
wait_until app_at_rest || fail "the program does not come to rest after the twelfth F3"

kept=$(_snapshots | grep -c .)
[ "$kept" = 11 ] || fail "$kept undo snapshots kept, not 11: $(_snapshots)"
outside=$(_snapshots | grep -v "^$private/instance-[^/]*/undo-[^/]*/[^/]*\.m_temp$")
[ -z "$outside" ] || fail "undo snapshots outside the instance's folder in the cache folder: $outside"
run_room=$(_room "$XDG_RUNTIME_DIR")
echo "the runtime folder holds $run_room bytes; the cache folder $(_room "$private") bytes"
[ "$run_room" -le $((1 << 20)) ] || fail "the runtime folder holds $run_room bytes"

xdotool key --clearmodifiers ctrl+u
wait_until colour_shown "$(shade 11)" 2% || fail "Undo does not bring back the eleventh brightening"
wait_until app_at_rest || fail "the program does not come to rest after Undo"

# Killed: what it kept stays until the next start.
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
[ "$(_snapshots | grep -c .)" = 11 ] || fail "the killed program's snapshots went before the next start"

"$program" >"$work/app2.out" 2>"$work/app2.err" &
app_pid=$!
app_err="$work/app2.err"
main=$(wait_main) || fail "no main window at the start after the kill"
wait_until app_at_rest || fail "the program does not come to rest after its start"
file_exit "$main"
answer_until_gone Return || fail "the program is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
left=$(find "$HOME" "$XDG_RUNTIME_DIR" \( -name '*.m_temp' -o -name 'instance-*' -o -name 'undo-*' \) 2>/dev/null)
[ -z "$left" ] || fail "left after the kill, the next start and its exit: $left"
echo "passed"
exit 0
