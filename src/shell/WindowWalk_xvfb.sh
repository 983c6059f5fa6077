#!/usr/bin/env bash
# Every window of the program shown on a private X display under the window manager: the shell's
# test program walks the registered windows, the main window and the about and acknowledgement
# windows, shows each as the program does, waits for its frame, and checks that no control ends past
# the window's client (WindowWalk.NoControlEndsPastItsWindowsClient with QUILLORA_WALK_FRAMED); then,
# with the main window at its starting size and the icon editor open, the two icon extractors open
# below the main window's menu and bars (WindowWalk.TheExtractorsOpenBelowTheMainWindowsBars). The
# grab of each framed window, and of the screen with each extractor, is kept in SHOTS when given.
# Usage: WindowWalk_xvfb.sh PATH-TO-quillora PATH-TO-quillora_shell_tests [SHOTS]. Exits 77 (skipped)
# without Xvfb, xdotool or openbox.
set -u

program=${1:?usage: $0 path-to-quillora path-to-quillora_shell_tests [shots]}
tests=${2:?usage: $0 path-to-quillora path-to-quillora_shell_tests [shots]}
keep_shots=${3:-}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
require_tools Xvfb xdotool openbox
start_private_session
app_err="$work/walk.log"

shots="$work/shots"
mkdir -p "$shots"
QUILLORA_WALK_FRAMED="$shots" "$tests" --gtest_filter='WindowWalk.*' >"$app_err" 2>&1
status=$?
[ -n "$keep_shots" ] && mkdir -p "$keep_shots" && cp "$shots"/*.png "$keep_shots"/ 2>/dev/null
grep -q '^\[  PASSED  \] 2 tests' "$app_err" || {
    sed -n '/Failure\|past\|not framed\|error/p' "$app_err" | head -40
    fail "the window walk failed (status $status)"
}
echo "passed ($(ls "$shots" | wc -l) windows framed)"
exit 0
