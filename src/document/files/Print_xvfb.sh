#!/usr/bin/env bash
# File > Print on a machine without printers, in the real program on a private X display: the
# print options window's Proceed brings the print dialog, whose only printer is the PDF printer;
# it names the file the print goes to ("Quillora print.pdf" in the home folder here, which has no
# documents folder), and that file exists already: Print asks before replacing it, No keeps it and
# the dialog stays; a file typed into the dialog gets the page (the photo's red block on it), the
# old file untouched. A second print answered Yes replaces the old file. File > Exit ends.
# Usage: Print_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or pdftoppm.
set -u

program=${1:?usage: $0 path-to-quillora [shots-folder]}
shots=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool convert import pdftoppm
start_private_session
app_err="$work/app.err"

start_with_photo "$work/photo.jpg"
old="$HOME/Quillora print.pdf"
echo kept >"$old"

# File > Print (Ctrl+P), Proceed in the options window: the print dialog comes; its id in $dialog.
print_dialog() {
    local opts X Y WIDTH HEIGHT SCREEN WINDOW
    focus_window "$main" || fail "the window $main does not take the keyboard"
    mark_windows
    xdotool key --clearmodifiers ctrl+p
    opts=$(wait_new_window) || fail "Ctrl+P opened no print options window"
    eval "$(xdotool getwindowgeometry --shell "$opts")"
    mark_windows
    click_at $((X + 185)) $((Y + 364)) # Proceed
    dialog=$(wait_new_window) || fail "Proceed brought no print dialog"
}

# ---- the dialog names the file; Print over an existing one asks, No keeps it ------------------------
print_dialog
shoot
keep print-dialog.png
mark_windows
xdotool key --clearmodifiers Return
question=$(wait_new_window) || fail "Print over the existing \"$old\" asked nothing"
shoot
keep replace-question.png
xdotool key --clearmodifiers Return # No, the default
wait_window_gone "$question" || fail "the question did not go"
window_geometry "$dialog" >/dev/null || fail "the print dialog closed after No"
[ "$(cat "$old")" = kept ] || fail "the existing file was replaced after No"

# ---- another file, typed into the dialog's file box ----------------------------------------------
# The dialog has the keyboard back once the question has gone; a click puts the text cursor into
# its file box, and the text is typed again when the dialog lost the keyboard meanwhile.
focus_window "$dialog" || fail "the print dialog does not take the keyboard back after No"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
click_at $((X + 189)) $((Y + 118))
new="$HOME/Pictures/mine.pdf"
mkdir -p "$HOME/Pictures"
type_over "$new" "$dialog"
wait_window_gone "$dialog" || fail "the print dialog did not close after Print"
wait_file "$new" || fail "nothing was printed into $new"
_printed() { pdftoppm -r 36 -png -singlefile "$1" "$work/page" 2>/dev/null; }
wait_until _printed "$new" || fail "$new is not a PDF file that pdftoppm reads: $(head -c 20 "$new")"
# The photo's red block, fitted to the paper, in the middle of the page.
read -r pw ph < <(identify -format '%w %h' "$work/page.png")
red=$(convert "$work/page.png" -crop 1x1+$((pw / 2 - 10))+$((ph / 2 - 10)) -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
near "$red" "255 0 0" || fail "the printed page shows no red photo in its middle: $red"
[ "$(cat "$old")" = kept ] || fail "the print of another file replaced $old"

# ---- Yes replaces the existing file ---------------------------------------------------------------
print_dialog
mark_windows
xdotool key --clearmodifiers Return
question=$(wait_new_window) || fail "the second print over \"$old\" asked nothing"
xdotool key --clearmodifiers alt+y
wait_window_gone "$dialog" || fail "the print dialog did not close after Yes"
_replaced() { [ "$(head -c 4 "$old")" = "%PDF" ]; }
wait_until _replaced || fail "Yes did not print over $old"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
