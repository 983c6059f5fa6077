#!/usr/bin/env bash
# Starts the real program on a private X display and leaves three windows with the Escape key, as a
# user does: DigiPhoto > Stamp Photos With EXIF Dates (its Exit button), the multi-item window that
# Icon Editor > Open ICO/CUR (Ctrl+I) shows for an icon of three images (its Exit button), and the
# icon editor's Extract > Extract Group/Individual Icons From Resource File, the Library Icon
# Extractor (its Close button). Each window goes off the screen at Escape, the window under it takes
# the keyboard again, and the program goes on.
# Usage: EscapeCloses_xvfb.sh PATH-TO-quillora [SHOTS-FOLDER]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or icotool. With a folder, the screens with each window and after each Escape
# are kept there.
set -u

program=$(readlink -f "${1:?usage: $0 path-to-quillora [shots-folder]}")
shots=${2:-}
[ -n "$shots" ] && mkdir -p "$shots"
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document/document_xvfb.sh"
. "$(dirname "$0")/../icon/icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
trap cleanup EXIT

convert -size 16x16 xc:'#00ff00' PNG32:"$work/g16.png" &&
    convert -size 32x32 xc:'#ff0000' PNG32:"$work/r32.png" &&
    convert -size 48x48 xc:'#0000ff' PNG32:"$work/b48.png" || fail "could not make the pictures"
icotool -c -o "$work/multi3.ico" "$work/g16.png" "$work/r32.png" "$work/b48.png" ||
    fail "icotool could not make the icon"
make_quarters "$work/quarters.png" "$work/quarters.ico"
start_program

# escape_leaves WIN UNDER NAME: the window WIN, settled with the keyboard, goes at Escape and the
# window named UNDER (exactly) has the keyboard again; NAME is the screenshots' name.
escape_leaves() {
    wait_settled "$1" && focus_window "$1" || fail "the $3 window does not take the keyboard"
    shoot
    keep "$3.png"
    xdotool key --clearmodifiers Escape
    wait_window_gone "$1" || fail "Escape left the $3 window open"
    under=$(wait_for_window "$2") && focus_window "$under" ||
        fail "the window \"$2\" does not take the keyboard after Escape in the $3 window"
    shoot
    keep "$3-gone.png"
}

# DigiPhoto > Stamp Photos With EXIF Dates.
focus_window "$main" || fail "the main window does not take the keyboard"
xdotool key --clearmodifiers alt+p
wait_menu || fail "the DigiPhoto menu did not open"
xdotool key s
stamp=$(wait_window '^Stamp Photos With EXIF Dates') || fail "the Stamp Photos window did not open"
escape_leaves "$stamp" Quillora stamp

# The multi-item window of a three-image icon, shown by Icon Editor > Open ICO/CUR.
focus_window "$main" || fail "the main window does not take the keyboard"
mark_windows
xdotool key --clearmodifiers ctrl+i
type_into_new_dialog "$work/multi3.ico"
multi=$(wait_window 'multi3\.ico') || fail "the multi-item window did not open"
# Its Exit shows the icon editor, empty.
escape_leaves "$multi" "Icon Editor of Quillora" multi-item

# The Library Icon Extractor of the icon editor (Extract, its first item).
editor=$under
editor_keys alt+x e
lib=$(wait_window '^Library Icon Extractor$') || fail "the library extractor did not open"
escape_leaves "$lib" "Icon Editor of Quillora" library-extractor

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "passed"
exit 0
