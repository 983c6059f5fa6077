#!/usr/bin/env bash
# The slide show's Wipe seen as a viewer sees it: the show in the start-frame size with the Wipe
# (pace 1 s) over two pictures (red, green, 400 x 300), recorded by ffmpeg at 30 frames a second.
# Frames in which the picture's left side already shows the next slide and its right side still
# the one before must be among them: a wipe, not a plain cut. Esc then ends the show.
# Usage: SlideWipe_xvfb.sh PATH-TO-quillora [MID-WIPE.png]. Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick or ffmpeg.
set -u

program=${1:?usage: $0 path-to-quillora [mid-wipe.png]}
keep_mid=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../browser/viewers_xvfb.sh"
require_tools Xvfb xdotool convert import ffmpeg
start_private_session
app_err="$work/app.err"

prog="$work/prog"
mkdir -p "$prog"
convert -size 400x300 xc:'#ff0000' "$prog/a1.png" && convert -size 400x300 xc:'#00ff00' "$prog/a2.png" ||
    fail "no fixtures"
# Per start frame size, Wipe, pace 1 s.
set_ini SlideShow SlideSize=2 SlideStyle=3 SlidePace=0
start_in_folder "$prog"
open_browser

start_slide_show

app_window 1280 1024 >/dev/null || fail "no slide show window covering the screen"
# One of the two pictures at the centre: at a pace of a second the first one may be gone before a
# look at the screen comes on a loaded machine (a look can take seconds), and looks a pace apart
# can keep finding the second one.
_a_slide_at_centre() {
    import -window root "$work/shot.png" 2>/dev/null || return 1
    seen=$(pixel 640 517)
    near "$seen" "255 0 0" 8 || near "$seen" "0 255 0" 8
}
seen=""
wait_until _a_slide_at_centre || fail "no picture of the show at the centre (the centre is $seen)"

# Six seconds at 30 frames a second hold several changes of slide.
mkdir -p "$work/rec"
ffmpeg -loglevel error -f x11grab -framerate 30 -video_size 1280x1024 -i "$DISPLAY" -t 6 \
    -vf "crop=400:300:440:367" "$work/rec/f%03d.png" || fail "ffmpeg could not record the display"
xdotool key Escape

# The picture's left and right ends in every recorded frame.
mid=0
# Both ends in one look at each frame (a process started costs on a loaded machine).
ends='%[fx:int(255*p{12,150}.r+0.5)] %[fx:int(255*p{12,150}.g+0.5)] %[fx:int(255*p{12,150}.b+0.5)]'
ends="$ends ${ends//12,150/388,150}"
for f in "$work/rec"/f*.png; do
    read -r lr lg lb rr rg rb < <(convert "$f" -format "$ends" info:)
    left="$lr $lg $lb"
    right="$rr $rg $rb"
    if { near "$left" "0 255 0" 24 && near "$right" "255 0 0" 24; } ||
        { near "$left" "255 0 0" 24 && near "$right" "0 255 0" 24; }; then
        mid=$((mid + 1))
        [ -n "$keep_mid" ] && [ "$mid" = 2 ] && cp "$f" "$keep_mid"
    fi
done
[ "$mid" -ge 3 ] || fail "only $mid recorded frames show the wipe under way (a plain cut)"
echo "frames under way: $mid"

_show_gone() { ! app_window 1280 1024 1 >/dev/null 2>&1; }
wait_until _show_gone || fail "Esc does not end the show"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
