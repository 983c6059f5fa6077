#!/usr/bin/env bash
# Starts the real program on a private X display and makes an animated cursor in the icon editor's
# panel as a user does: Icon Editor > Open ICO/CUR (Ctrl+I) opens a 32 x 32 icon, ANIcursor >
# View/Edit/Create opens the panel, New, From Editing Area, Add new frame below; the Paint tool (F2)
# and real clicks paint two blocks of the icon's transparent quarter red, From Editing Area takes the
# painted icon into frame 2; the jiffies list is set to 45 (Escape in its edit field leaves the
# panel open) and Set gives every frame that rate; Test shows the two frames in turn (screenshots of
# the test box); Save writes through the real save dialog. A RIFF walk checks the file, icotool lists and extracts both frames (the red blocks in
# frame 2 only), and after Close the ANIcursor menu's recent entry opens the file again (its second
# film cell shows the red blocks) after the question about the changed icon is answered No.
# Usage: IconAni_xvfb.sh PATH-TO-quillora [SHOT.png]. Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick, icotool or python3. With the second argument the screen during the test animation is
# kept there (SHOT.1.png and SHOT.2.png: the two frames).
set -u

program=$(readlink -f "${1:?usage: $0 path-to-quillora [shot.png]}")
keep=${2:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/../icon_xvfb.sh"
require_tools Xvfb xdotool convert import icotool python3
start_private_session
trap cleanup EXIT

make_quarters "$work/quarters.png" "$work/quarters.ico"
ani="$work/walk.ani"
start_program
open_icon "$work/quarters.ico"
canvas_red_quarter

# ANIcursor > View/Edit/Create: the panel, blue (#004080) at the window's left.
_panel_shown() { shoot && read -r pw ph px py < <(shot_colour_box 004080) && [ "${pw:-0}" -ge 200 ]; }
_panel_gone() { shoot && read -r pw _ < <(shot_colour_box 004080) && [ "${pw:-0}" -lt 200 ]; }
open_menu "$editor" a || fail "the ANIcursor menu did not open"
xdotool key v
wait_until _panel_shown || fail "no animated-cursor panel on the screen (${pw:-?} x ${ph:-?})"
# A click on the panel's control at X Y W H (the panel's own pixels).
panel_click() { click_at $((px + $1 + $3 / 2)) $((py + $2 + $4 / 2)); }
# The film strip's cells are 50 pixels high from (4, 136); each shows its frame at 1:1 from (13, 8)
# of the cell. The colour of frame K's pixel X Y there, waited for.
wait_film() { wait_colour $((px + 17 + $2)) $((py + 144 + 50 * ($1 - 1) + $3)) "$4" 10; }

panel_click 14 28 50 24 # New (32 x 32): frame 1, blank
wait_film 1 8 8 "255 255 255" || fail "New shows no blank frame 1 in the film strip ($seen)"
panel_click 132 136 32 26 # From Editing Area: frame 1 is the icon
wait_film 1 8 8 "255 0 0" || fail "From Editing Area did not take the icon into frame 1 ($seen)"
panel_click 96 168 32 26 # Add new frame below: frame 2, blank, current
wait_film 2 8 8 "255 255 255" || fail "Add new frame below shows no blank frame 2 ($seen)"
focus_window "$editor" || fail "the icon editor does not take the keyboard"
xdotool key --clearmodifiers F2
for b in "20 20" "26 26"; do
    set -- $b
    click_at $((cx + $1 * 12 + 6)) $((cy + $2 * 12 + 6))
done
wait_colour $((cx + 26 * 12 + 6)) $((cy + 26 * 12 + 6)) "255 0 0" 10 || fail "block (26, 26) was not painted ($seen)"
near "$(pixel $((cx + 20 * 12 + 6)) $((cy + 20 * 12 + 6)))" "255 0 0" 10 || fail "block (20, 20) was not painted"
panel_click 132 136 32 26 # From Editing Area: frame 2 is the painted icon
wait_film 2 26 26 "255 0 0" || fail "From Editing Area did not take the painted icon into frame 2 ($seen)"

# Jiffies 45 for every frame: typed into the list's edit field (Escape there, which closes an open
# list, leaves the panel alone), then Set in the "Jiffy" frame and its two messages.
panel_click 10 76 50 22
xdotool key --clearmodifiers Escape ctrl+a
xdotool type --delay 50 "45"
mark_windows
click_at $((px + 4 + 60 + 23)) $((py + 58 + 16 + 11))
answer_question Return "after Set (Reset speed interval(s) for frame(s)?)"
answer_question Return "after Set (Jiffies set for all frames)"
_panel_shown || fail "the animated-cursor panel went after Escape in its jiffies box"

# Test: the test box (96, 234) shows frame 1 (white where the icon is transparent) and frame 2 (red
# there) in turn, 450 ms each.
seen1="" seen2=""
_test_shows_both() {
    local c
    shoot || return 1
    c=$(pixel $((px + 96 + 20)) $((py + 234 + 20)))
    if [ -z "$seen1" ] && near "$c" "255 255 255" 10; then
        seen1=1
        [ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.1.png"
    elif [ -z "$seen2" ] && near "$c" "255 0 0" 10; then
        seen2=1
        [ -n "$keep" ] && cp "$work/shot.png" "${keep%.png}.2.png"
    fi
    [ -n "$seen1" ] && [ -n "$seen2" ]
}
panel_click 176 236 60 26
wait_until _test_shows_both ||
    fail "the test did not show both frames (frame 1: ${seen1:-no}, frame 2: ${seen2:-no})"
near "$(pixel $((px + 96 + 2)) $((py + 234 + 2)))" "255 0 0" 10 || fail "the test box does not show the icon"
[ -n "$keep" ] && cp "$work/shot.png" "$keep"
panel_click 176 236 60 26 # Stop

# Save: its question, the real save dialog, the message.
mark_windows
panel_click 126 28 54 24
answer_question Return "after Save (Ready to save ANI file?)"
answer_file_dialog "Save" "$ani"
wait_window_gone "$dialog" || fail "the save dialog stays"
wait_file "$ani" || fail "no .ani was saved"
answer_question Return "after the save (Saved successfully to ...)"

# The RIFF walk, and each frame's cursor file for icotool.
python3 - "$ani" "$work" <<'PY' || fail "the saved file is not the animated cursor we made"
import struct, sys
f = open(sys.argv[1], "rb").read()
assert f[:4] == b"RIFF" and f[8:12] == b"ACON", "not RIFF ACON"
assert struct.unpack("<I", f[4:8])[0] + 8 == len(f), "RIFF size"
p, icons, anih, rate = 12, [], None, None
while p + 8 <= len(f):
    cid, size = f[p:p + 4], struct.unpack("<I", f[p + 4:p + 8])[0]
    assert p + 8 + size <= len(f), f"chunk {cid} past the end"
    body = f[p + 8:p + 8 + size]
    if cid == b"anih":
        anih = struct.unpack("<9I", body[:36])
    elif cid == b"rate":
        rate = struct.unpack(f"<{size // 4}I", body)
    elif cid == b"LIST" and body[:4] == b"fram":
        q = 4
        while q < size:
            assert body[q:q + 4] == b"icon", "not an icon chunk"
            n = struct.unpack("<I", body[q + 4:q + 8])[0]
            icons.append(body[q + 8:q + 8 + n])
            q += 8 + n + (n & 1)
        assert q == size, "frame list size"
    p += 8 + size + (size & 1)
assert p == len(f), "chunks do not end with the file"
assert anih and anih[1] == 2 and anih[2] == 2, f"anih {anih}"
assert rate == (45, 45), f"rates {rate}"
assert len(icons) == 2, f"{len(icons)} frames"
for i, b in enumerate(icons):
    open(f"{sys.argv[2]}/frame{i + 1}.cur", "wb").write(b)
PY
for i in 1 2; do
    listing=$(icotool -l "$work/frame$i.cur")
    echo "$listing" | grep -q -- '--cursor.*--width=32 --height=32' || fail "frame $i is no 32 x 32 cursor: $listing"
    icotool -x -o "$work/frame$i.png" "$work/frame$i.cur" || fail "icotool could not extract frame $i"
done
px_of() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)] %[fx:int(255*p{$2,$3}.a+0.5)]" info:; }
[ "$(px_of "$work/frame1.png" 2 2)" = "255 0 0 255" ] || fail "frame 1 (2, 2) is $(px_of "$work/frame1.png" 2 2)"
[ "$(px_of "$work/frame1.png" 20 20 | cut -d' ' -f4)" = 0 ] || fail "frame 1 (20, 20) is not transparent"
[ "$(px_of "$work/frame2.png" 20 20)" = "255 0 0 255" ] || fail "frame 2 (20, 20) is $(px_of "$work/frame2.png" 20 20)"
[ "$(px_of "$work/frame2.png" 26 26)" = "255 0 0 255" ] || fail "frame 2 (26, 26) is $(px_of "$work/frame2.png" 26 26)"

# Close, then the recent entry of the ANIcursor menu opens the file again.
panel_click 184 28 54 24
wait_until _panel_gone || fail "Close left the panel on the screen"
mark_windows
open_menu "$editor" a || fail "the ANIcursor menu did not open again"
xdotool key 1
# "Save current icon to file?" about the painted icon: No.
answer_question alt+n "after the recent entry (Save current icon to file?)"
wait_until _panel_shown || fail "the recent entry did not open the panel again"
# Red pixels in the icon's transparent quarter of film cells 1 and 2: only frame 2 has them.
reds() {
    convert "$work/shot.png" -crop 16x16+$((px + 17 + 16))+$((py + 144 + 50 * ($1 - 1) + 16)) +repage \
        -fuzz 10% -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' -format "%[fx:int(mean*256+0.5)]" info:
}
_reopened() { shoot && [ "$(reds 2)" -ge 2 ] && [ "$(reds 1)" = 0 ]; }
wait_until _reopened ||
    fail "the reopened film strip does not show frame 2's red blocks (cell 1: $(reds 1), cell 2: $(reds 2))"
echo "animated cursor $ani: two frames at 45 jiffies, tested, saved, read by icotool and reopened"
exit 0
