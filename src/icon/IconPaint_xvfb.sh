#!/usr/bin/env bash
# Starts the real program on a private X display and paints an icon as a user does: Icon Editor >
# Open ICO/CUR (Ctrl+I) opens a 32 x 32 icon made by icotool, F2 chooses the Paint tool, two clicks
# paint two blocks of the transparent quarter red (the colour to use), File > Save As (Ctrl+T) saves
# through the real save dialog, and icotool reads back the painted pixels with the rest unchanged;
# File > Load Image To Paint Main Screen then shows the icon as the document "Untitled_FromIcon".
# Usage: IconPaint_xvfb.sh PATH-TO-quillora [PAINTED.png]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or icotool. With the second argument the screen with the painted canvas is kept there.
set -u

program=${1:?usage: $0 path-to-quillora [painted.png]}
keep=${2:-}
. "$(dirname "$0")/../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document/document_xvfb.sh"
require_tools Xvfb xdotool convert import icotool
start_private_session
trap cleanup EXIT

convert -size 32x32 xc:none -fill '#ff0000' -draw 'rectangle 0,0 15,15' -fill '#00ff00' \
    -draw 'rectangle 16,0 31,15' -fill '#0000ff' -draw 'rectangle 0,16 15,31' PNG32:"$work/quarters.png" ||
    fail "could not make the picture"
icotool -c -o "$work/quarters.ico" "$work/quarters.png" || fail "icotool could not make the icon"
saved="$work/painted.ico"

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"
sleep 0.5
xdotool windowfocus --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
sleep 0.3
xdotool key --clearmodifiers ctrl+i
sleep 1.5
xdotool type --delay 20 "$work/quarters.ico"
sleep 0.3
xdotool key Return
editor=""
for _ in $(seq 50); do
    editor=$(xdotool search --onlyvisible --name '^Icon Editor of Quillora$' 2>/dev/null | head -n1) &&
        [ -n "$editor" ] && break
    sleep 0.2
done
[ -n "$editor" ] || fail "the icon editor did not open"
sleep 1

# The canvas: its red quarter, 16 blocks of 12 pixels.
box=""
for _ in $(seq 30); do
    import -window root "$work/shot.png" 2>/dev/null &&
        box=$(convert "$work/shot.png" -crop 860x1024+420+0 +repage -fill black +opaque '#ff0000' -fill white \
            -opaque '#ff0000' -format '%@' info: 2>/dev/null)
    read -r rw rh rx ry < <(echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    [ "${rw:-0}" = 192 ] && break
    sleep 0.2
done
[ "${rw:-0}" = 192 ] || fail "the canvas's red quarter is ${rw:-?} wide, not 192"
cx=$((rx + 420))
cy=$ry

xdotool windowfocus --sync "$editor" 2>/dev/null || xdotool windowfocus "$editor"
sleep 0.3
xdotool key --clearmodifiers F2
sleep 0.5
# Blocks (20, 20) and (27, 24) of the transparent quarter.
click_at $((cx + 20 * 12 + 6)) $((cy + 20 * 12 + 6))
click_at $((cx + 27 * 12 + 6)) $((cy + 24 * 12 + 6))
wait_pixel $((cx + 20 * 12 + 6)) $((cy + 20 * 12 + 6)) "255 0 0" 10 || fail "block (20, 20) was not painted: $seen"
wait_pixel $((cx + 27 * 12 + 6)) $((cy + 24 * 12 + 6)) "255 0 0" 10 || fail "block (27, 24) was not painted: $seen"
near "$(pixel $((cx + 21 * 12 + 6)) $((cy + 20 * 12 + 6)))" "192 192 192" 10 || fail "block (21, 20) was painted too"
[ -n "$keep" ] && cp "$work/shot.png" "$keep"

# File > Save As through the real dialog, its name box focused with the proposed name selected.
xdotool key --clearmodifiers ctrl+t
dialog=""
for _ in $(seq 30); do
    dialog=$(xdotool search --onlyvisible --name "Save" 2>/dev/null | head -n1)
    [ -n "$dialog" ] && break
    sleep 0.2
done
[ -n "$dialog" ] || fail "no save dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$saved"
sleep 0.2
xdotool key --clearmodifiers Return
for _ in $(seq 30); do
    [ -s "$saved" ] && break
    sleep 0.2
done
[ -s "$saved" ] || fail "nothing was saved"
icotool -l "$saved" | grep -q -- '--width=32 --height=32' || fail "icotool does not read a 32 x 32 icon: $(icotool -l "$saved")"
icotool -x -o "$work/back.png" "$saved" || fail "icotool could not extract the saved icon"
rgba() { convert "$work/back.png" -format "%[fx:int(255*u.r)] %[fx:int(255*u.g)] %[fx:int(255*u.b)] %[fx:int(255*u.a)]" \
    -crop 1x1+"$1"+"$2" info: 2>/dev/null; }
[ "$(rgba 20 20)" = "255 0 0 255" ] || fail "the saved pixel (20, 20) is $(rgba 20 20)"
[ "$(rgba 27 24)" = "255 0 0 255" ] || fail "the saved pixel (27, 24) is $(rgba 27 24)"
[ "$(rgba 21 20 | cut -d' ' -f4)" = 0 ] || fail "the saved pixel (21, 20) is not transparent: $(rgba 21 20)"
[ "$(rgba 20 2)" = "0 255 0 255" ] || fail "the green quarter changed: $(rgba 20 2)"
[ "$(rgba 2 20)" = "0 0 255 255" ] || fail "the blue quarter changed: $(rgba 2 20)"

# File > Load Image To Paint Main Screen: Yes to its question; the main window shows the icon over
# white as a new document "Untitled_FromIcon" and the editor closes.
xdotool windowfocus --sync "$editor" 2>/dev/null || xdotool windowfocus "$editor"
sleep 0.3
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key --clearmodifiers l
sleep 1
xdotool key --clearmodifiers Return
for _ in $(seq 40); do
    xdotool search --onlyvisible --name '^Icon Editor of Quillora$' >/dev/null 2>&1 || break
    sleep 0.25
done
xdotool search --onlyvisible --name '^Icon Editor of Quillora$' >/dev/null 2>&1 && fail "the editor is still open"
# The document (a child of the main window) at 1:1: the red quarter is a 16 x 16 block, and the
# painted pixel (20, 20) of the transparent quarter lies 20 pixels right of and below its corner.
found=""
for _ in $(seq 40); do
    import -window root "$work/shot.png" 2>/dev/null &&
        box=$(convert "$work/shot.png" -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' \
            -morphology Erode Square:3 -format '%@' info: 2>/dev/null)
    read -r bw bh bx by < <(echo "$box" | sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    [ "${bw:-0}" -ge 8 ] && [ "${bw:-0}" -le 16 ] && { found=1; break; }
    sleep 0.25
done
[ -n "$found" ] || fail "no 16 x 16 red block of the handed-over icon in the main window (${bw:-?} x ${bh:-?})"
[ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.doc.png"
# The eroded box starts 3 pixels inside the block.
ox=$((bx - 3))
oy=$((by - 3))
near "$(pixel $((ox + 20)) $((oy + 20)))" "255 0 0" 10 || fail "the painted pixel is not red in the document"
near "$(pixel $((ox + 21)) $((oy + 20)))" "255 255 255" 10 ||
    fail "a transparent pixel does not show white in the document"
near "$(pixel $((ox + 20)) $((oy + 4)))" "0 255 0" 10 || fail "the green quarter is not green in the document"
echo "painted, saved and handed over: $saved"
exit 0
