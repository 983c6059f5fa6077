#!/usr/bin/env bash
# The roads' answer to a question (answer_question of document_xvfb.sh) goes to the question that
# waits for it: on a private X display with a window manager, a stand-in program (Tk) shows, after
# a command, a dialog of its own with the keyboard for a moment and then its question; the answer
# (Return) must reach the question, which says so in a file. An answer given to the dialog that
# goes again by itself would leave the question unanswered while the road went on.
# Usage: QuestionWait_xvfb.sh [PATH-TO-quillora] (not started). Exits 77 (skipped) without Xvfb,
# xdotool or Python's Tk.
set -u

. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/document_xvfb.sh"
require_tools Xvfb xdotool python3
python3 -c 'import tkinter' 2>/dev/null || { echo "skipped: Python's tkinter is not installed"; exit 77; }
start_private_session
trap cleanup EXIT

cat >"$work/standin.py" <<'PY'
import sys, tkinter as tk
root = tk.Tk()
root.title("Stand-in")
root.geometry("400x300+100+100")
def dialog(name):
    d = tk.Toplevel(root)
    d.title(name)
    d.geometry("240x100+180+180")
    d.attributes("-type", "dialog")
    d.transient(root)
    d.focus_force()
    return d
def question():
    q = dialog("Question")
    def answer(_):
        open(sys.argv[1], "w").write("answered\n")
        q.destroy()
    q.bind("<Return>", answer)
# The command: Return on the main window. Its dialog shown for a moment, then the question.
def command(_):
    d = dialog("Busy")
    root.after(300, lambda: (d.destroy(), root.after(100, question)))
root.bind("<Return>", command)
root.mainloop()
PY
python3 "$work/standin.py" "$work/answer" >"$work/app.out" 2>"$app_err" &
app_pid=$!
main=$(wait_for_window Stand-in) || fail "the stand-in shows no window"
wait_settled "$main" && focus_window "$main" || fail "the stand-in's window does not take the keyboard"
# The program's windows before the command (the stand-in names none of its windows' process).
_marked=" $main "
xdotool key --clearmodifiers Return
answer_question Return "of the stand-in"
wait_file "$work/answer" || fail "the answer went elsewhere: the question is unanswered"
[ -z "$(window_named Question)" ] || fail "the question is still shown"
kill_own "$app_pid"
echo "passed"
exit 0
