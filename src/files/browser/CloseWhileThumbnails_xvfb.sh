#!/usr/bin/env bash
# Closes the file browser, and then the main window, through the window manager (Alt+F4, as their
# close boxes do) while the browser's thumbnail panel loads, on a private X display: the browser is
# modeless, so both can come while its tiles are drawn. The real program starts with a photo in a
# document, its main window filling the screen; the browser's last folder (in the settings file)
# holds 40 large pictures. File > Browse To Load Or Slide Show > At Paint Mode, Thumbnail: once the
# progress bar shows the panel loading, Alt+F4 on the browser closes it, and the program goes on.
# The browser opened again the same way, Thumbnail once more: once the panel loads, Alt+F4 on the
# main window ends the program with status 0, its settings written as at any exit.
# Usage: CloseWhileThumbnails_xvfb.sh PATH-TO-quillora. Exits 77 (skipped) without Xvfb, xdotool or
# ImageMagick.
set -u

program=${1:?usage: $0 path-to-quillora}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/browser_xvfb.sh"
require_tools Xvfb xdotool convert import
start_private_session
app_err="$work/app.err"

pics="$work/pics"
files=40
mkdir -p "$pics" "$HOME/.local/share/Brackwell"
convert -size 4800x3600 xc:'#ff0000' "$pics/t000.png" || fail "no picture"
for i in $(seq 1 $((files - 1))); do
    cp "$pics/t000.png" "$pics/$(printf 't%03d.png' "$i")"
done
settings="$HOME/.local/share/Brackwell/Quillora.ini"
printf '[Last Folder]\nFileBrowse=%s\n' "$pics" >"$settings"

start_with_photo "$work/start.jpg"
fill_screen

# Opens the browser (File > Browse To Load Or Slide Show > At Paint Mode) in its thumbnail view and
# waits until its panel loads: the progress bar (dark red, in the bottom 8 pixels of the browser)
# has passed a tenth of the way (the tiles show only once the panel is complete); $browser is the
# browser.
browse_thumbnails() {
    local strip
    open_menu "$main" f || fail "the File menu did not open"
    xdotool key b
    wait_submenu || fail "the Browse To Load Or Slide Show menu did not open"
    xdotool key p
    wait_window "^File Browser - $files files\$" || fail "the browser did not open with its $files files"
    browser=$win
    # The bottom strip keeps to the bottom of the browser, over the progress box; Thumbnail is its
    # second button.
    strip=$((Y + HEIGHT - 8 - 30))
    if [ "$WIDTH" -lt 740 ]; then
        click_at $((74 + 35)) $((strip + 13))
    fi
    wait_screen_pixel $((X + 75)) $((Y + HEIGHT - 4)) "192 0 0" ||
        fail "the browser's progress bar does not show its panel loading ($seen)"
}

browse_thumbnails
wm_close "$browser"
wait_window_gone "$browser" || fail "the browser stays open after Alt+F4 while its panel loads"
focus_window "$main" || fail "the main window does not take the keyboard after the browser closed"

browse_thumbnails
wm_close "$main"
wait_gone || fail "the program is still running after Alt+F4 on the main window while the panel loads"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status"
grep -q '^\[Options\]' "$settings" 2>/dev/null || fail "the settings were not written at the exit"
echo "passed"
exit 0
