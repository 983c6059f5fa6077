# Shared by the library extractor's roads on a private X display; sourced after icon_xvfb.sh:
#   open_library_extractor  Extract > Library Icon Extractor of the icon editor: waits for the window
#                           settled with the keyboard ($win), its place and size in $X $Y $WIDTH
#                           $HEIGHT;
#   keep_shot               takes the screen ($work/shot.png) and, with a prefix in $keep, keeps it as
#                           PREFIX-N.png, N counting the screens kept;
#   list_lines              the lines of text the item list shows on the screen taken last;
#   lines_are N             true when the screen's item list shows N lines (for wait_until);
#   messages                the program's message boxes on show;
#   message_box WHAT        waits for a message box, keeps its screen, answers OK and checks that no
#                           second one follows (WHAT ends the failure messages).

open_library_extractor() {
    editor_keys alt+x e
    win=$(wait_window '^Library Icon Extractor$') || fail "the library extractor did not open"
    wait_settled "$win" && focus_window "$win" || fail "the library extractor does not take the keyboard"
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

shot_no=0
keep_shot() {
    shoot
    shot_no=$((shot_no + 1))
    [ -n "${keep:-}" ] && cp "$work/shot.png" "$keep-$shot_no.png"
}
# Rows of text in the item list (x 318..618, y 84..328 of the window, above its scroll bar): dark
# pixels counted across each screen row, runs of rows with ink counted as lines; the highlighted row
# counts as one.
list_lines() {
    convert "$work/shot.png" -crop 280x236+$((X + 320))+$((Y + 86)) +repage -colorspace gray \
        -threshold 60% -negate -scale '1x236!' -threshold 0 -depth 8 txt:- 2>/dev/null |
        awk 'NR > 1 { ink = ($0 ~ /white|FFFFFF|255,255,255/) } NR > 1 && ink && !was { n++ } NR > 1 { was = ink } END { print n + 0 }'
}
lines_are() { shoot && lines=$(list_lines) && [ "$lines" = "$1" ]; }
# The message boxes are titled as the program, as its main window is too.
messages() {
    xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null | grep -vx "$main"
}
# A message box: its window appears, is kept on a screen, and OK closes it; no second one follows
# (none is shown once the screen has stood still after it).
_message_shown() { messages | head -n1 | grep .; }
message_box() {
    local box
    box=$(wait_until _message_shown) || fail "no message $1"
    wait_settled "$box" && focus_window "$box" || fail "the message $1 does not take the keyboard"
    wait_screen_still || fail "the screen does not stand still with the message $1"
    keep_shot
    xdotool key --clearmodifiers Return
    wait_window_gone "$box" || fail "the message $1 stays open"
    wait_screen_still || fail "the screen does not stand still after the message $1"
    [ -z "$(messages)" ] || fail "a second message $1"
}
