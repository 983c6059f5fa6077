#!/usr/bin/env bash
# Files that cannot be opened, opened over a maximised document in the real program on a private X
# display, with real input. The program starts in the user's pictures folder (where its open dialog
# starts) with a photo; its document window is maximised (a double click on its title bar). The
# folder holds the found TIFF whose tags make its one strip a gigabyte, as copies named .jpg and
# .png (as a download may name it), hostile TIFFs that state a page over the program's limit in a
# few hundred bytes (from the found TIFF's folder: one ZSTD strip of 16,384 x 16,384, a CCITT G4
# page of 65,535 x 4,096; and a BigTIFF of 16,384 x 16,384 in Deflate tiles, written by tiffcp), and
# pictures each under another format's name (a PNG named .jpg, a JPEG named .png, a GIF named .bmp,
# a TIFF named .gif), each of its own four colours. File > Open: with Show preview ticked, a click
# on each misnamed picture shows its colours in the preview and its fact lines, one on each hostile
# TIFF and on the found TIFF named .jpg "(No preview)" whole with no fact line (no page size of a
# page the program does not open); Return opens the found TIFF named .jpg. Then File > Open of an
# empty (0-byte) file, of the found TIFF named .png and of each hostile TIFF, their paths typed. The
# program says it failed to load each, each TIFF's message within a few seconds and of its kind:
# the found TIFF's Deflate strip the three-line hint to convert it (the same under both names), the
# ZSTD and G4 pages the one line of a picture too large (the same text for both), the BigTIFF its
# path and the line of a file that failed to load (the lines of text in the box, and their pixels
# where two messages are the same, tell them apart on the screen); once a message is
# answered, no window of that file is left and the photo's document is still maximised (the main
# window's title names it) with its picture where it stood. The program stays usable: the misnamed
# pictures are opened next, and each shows in its own maximised document. Its resident memory
# stays under 300 MB all along; File > Exit then ends the program.
# Usage: OpenFailed_xvfb.sh PATH-TO-quillora FOUND-TIFF [SHOTS-FOLDER]. Exits 77 (skipped) without
# Xvfb, xdotool, tiffcp or ImageMagick. With a folder, the screenshots are kept there.
set -u

program=${1:?usage: $0 path-to-quillora found-tiff [shots-folder]}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
found=${2:?usage: $0 path-to-quillora found-tiff [shots-folder]}
shots=${3:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../document_xvfb.sh"
require_tools Xvfb xdotool tiffcp convert import
start_private_session
app_err="$work/app.err"

pics="$work/pictures"
pictures_folder "$pics"
cp "$found" "$pics/found.jpg" && cp "$found" "$pics/found.png" || fail "no copies of $found"
# The hostile TIFFs, "NAME WHAT LINES KIND": the lines of text of the message File > Open shows for
# it, and the kind of that message (messages of one kind show the same text).
found_dir=$(dirname "$found")
cp "$found_dir/tiff-zstd-16384-one-strip-8396-bytes.tif" "$pics/hostile-zstd.tif" &&
    cp "$found_dir/tiff-g4-65535x4096-650-bytes.tif" "$pics/hostile-g4.tif" &&
    tiffcp -8 "$found_dir/tiff-deflate-16384-shared-tiles-3234-bytes.tif" "$pics/hostile-bigtiff.tif" ||
    fail "no hostile TIFFs from $found_dir"
hostile=("hostile-zstd.tif ZSTD-page 1 too-large" "hostile-g4.tif G4-page 1 too-large"
    "hostile-bigtiff.tif BigTIFF 2+ failed-to-load")
# The misnamed pictures, "NAME FORMAT C1 C2 C3 C4" (their blocks' colours, the first looked for on
# the screen), and the rows of the open dialog's list, sorted by name.
misnamed=("png.jpg PNG #ff00ff #00ffff #ff8000 #0000ff" "jpeg.png JPEG #00ffff #ff00ff #0000ff #ff8000"
    "gif.bmp GIF #ff8000 #0000ff #ff00ff #00ffff" "tiff.gif TIFF #0000ff #ff8000 #00ffff #ff00ff")
rows=(found.jpg found.png gif.bmp hostile-bigtiff.tif hostile-g4.tif hostile-zstd.tif jpeg.png png.jpg
    tiff.gif)
for m in "${misnamed[@]}"; do
    read -r name format c1 c2 c3 c4 <<<"$m"
    make_photo "$format:$pics/$name" "$c1" "$c2" "$c3" "$c4"
done
rgb() { printf '%d %d %d' "0x${1:1:2}" "0x${1:3:2}" "0x${1:5:2}"; }

photo="$work/photo.jpg"
empty="$work/empty.jpg"
: >"$empty"
cd "$pics" || fail "no pictures folder"
start_with_photo "$photo"
maximise_document "$x0" "$y0" "$photo"
read -r bw bh bx by < <(wait_red_block) || fail "the photo is not on the screen once maximised"

# The text of the message box Q on the screen ($work/shot.png) into FILE: its client right of the
# icon and above the button; and the number of its lines of text (runs of rows with dark pixels).
message_text() { # Q FILE
    eval "$(xdotool getwindowgeometry --shell "$1")"
    convert "$work/shot.png" -crop $((WIDTH - 65))x$((HEIGHT - 50))+$((X + 55))+$((Y + 5)) +repage "$2"
}
text_lines() { # FILE
    convert "$1" -colorspace gray -threshold 50% -depth 8 txt:- |
        awk -F'[,:]' -v h="$(identify -format %h "$1")" 'NR > 1 && /gray\(0\)/ { dark[$2] = 1 }
            END { for (y = 0; y < h; y++) { if (dark[y] && !p) n++; p = dark[y] } print n + 0 }'
}
# The message about a file that failed to open comes (within LIMIT seconds of $t0, the Return that
# took its name, when given), shows LINES lines of text (when given; "N+" for N or more) and, for a
# KIND met before, the text of that kind's message, and is answered; the maximised photo stays as
# it stood.
refused() { # WHAT [LIMIT [LINES KIND]]
    local took q lines
    q=$(wait_question) || fail "no message came about $1"
    took=$((($(_now_us) - t0) / 1000))
    echo "the message about $1 came $took ms after its name was taken"
    [ -z "${2:-}" ] || [ "$took" -le $(($2 * 1000)) ] || fail "the message about $1 took $took ms"
    wait_settled "$q" && wait_screen_still || fail "the message about $1 does not stand still"
    shoot
    keep "refused-${1// /-}.png"
    if [ -n "${3:-}" ]; then
        message_text "$q" "$work/said.png"
        lines=$(text_lines "$work/said.png")
        # ("N+": N or more, for a path the box may break over lines)
        [ "$lines" = "$3" ] || { [[ $3 == *+ ]] && [ "$lines" -ge "${3%+}" ]; } ||
            fail "the message about $1 shows $lines lines of text, not $3"
        if [ -f "$work/said-$4.png" ]; then
            [ "$(differing_pixels "$work/said.png" "$work/said-$4.png")" = 0 ] ||
                fail "the message about $1 is not the $4 message shown before"
        else
            cp "$work/said.png" "$work/said-$4.png"
        fi
    fi
    xdotool key --clearmodifiers Return
    wait_window_gone "$q" || fail "the message about $1 stays open"
    wait_main_title "Quillora - [$photo]" ||
        fail "after $1 the main window's title is \"$(xdotool getwindowname "$main")\", not the maximised photo's"
    read -r bw bh nx ny < <(wait_red_block) || fail "the photo is not on the screen after $1"
    [ "$nx,$ny" = "$bx,$by" ] || fail "the photo moved from $bx,$by to $nx,$ny with $1"
    check_photo $((nx - 4)) $((ny - 4)) "the maximised photo after $1"
}
open_dialog() {
    focus_window "$main" || fail "the window $main does not take the keyboard"
    mark_windows
    open_menu "$main" f || fail "the File menu did not open"
    xdotool key o
    dialog=$(wait_new_window) || fail "no file dialog took the keyboard"
}
open_refused() { # PATH WHAT [LIMIT [LINES KIND]]
    open_dialog
    type_over "$1" "$dialog"
    t0=$(_now_us)
    refused "$2" "${3:-}" "${4:-}" "${5:-}"
}

# ---- the open dialog's preview --------------------------------------------------------------------
# In the dialog's client: the Show preview box at 671, 36; the preview box's picture (240 x 160
# drawn 171 x 114) centred at 750, 154, the no-preview sign's red disc (white across its middle) at 719, 150;
# the list's rows from 70, 18 pixels apart; the fact lines at 665, 246 to 835, 326.
open_dialog
eval "$(xdotool getwindowgeometry --shell "$dialog")"
dx=$X dy=$Y
_ticked() {
    shoot && [ "$(convert "$work/shot.png" -crop 9x9+$((dx + 667))+$((dy + 32)) +repage -colorspace gray \
        -format '%[fx:minima < 0.3 ? 1 : 0]' info:)" = 1 ]
}
click_at $((dx + 671)) $((dy + 36))
wait_until _ticked || fail "Show preview is not ticked"
_preview_is() { # C1 C2 C3 C4, or "none" for the no-preview sign
    local probe want i=0
    shoot || return 1
    if [ "$1" = none ]; then
        near "$(pixel $((dx + 719)) $((dy + 150)))" "220 0 0" 48 &&
            near "$(pixel $((dx + 707)) $((dy + 126)))" "255 255 255" 8 &&
            near "$(pixel $((dx + 793)) $((dy + 182)))" "255 255 255" 8
        return
    fi
    local colours=("$@")
    for probe in "707 126" "793 126" "707 182" "793 182"; do
        set -- $probe
        near "$(pixel $((dx + $1)) $((dy + $2)))" "$(rgb "${colours[i]}")" 40 || return 1
        i=$((i + 1))
    done
}
# Whether the fact lines hold any text (a dark pixel) on the screen.
_facts_shown() {
    shoot && [ "$(convert "$work/shot.png" -crop 171x81+$((dx + 664))+$((dy + 245)) +repage -colorspace gray \
        -format '%[fx:minima < 0.4 ? 1 : 0]' info:)" = 1 ]
}
_facts_blank() { shoot && ! _facts_shown; }
row_of() { local i; for i in "${!rows[@]}"; do [ "${rows[i]}" = "$1" ] && echo "$i"; done; }
for m in "${misnamed[@]}"; do
    read -r name format c1 c2 c3 c4 <<<"$m"
    click_at $((dx + 145)) $((dy + 70 + 18 * $(row_of "$name")))
    wait_until _preview_is "$c1" "$c2" "$c3" "$c4" || fail "the preview does not show the $format named $name"
    wait_until _facts_shown || fail "the preview shows no fact line of the $format named $name"
    keep "preview-$name.png"
done
# Each TIFF the program does not open: the no-preview sign, once the preview has tried it, and no
# fact line (the page size its tags state is no size of a picture shown).
no_preview() { # NAME WHAT
    click_at $((dx + 145)) $((dy + 70 + 18 * $(row_of "$1")))
    wait_until _preview_is none || fail "the preview of $2 is not the no-preview sign"
    _facts_blank || fail "the preview of $2 shows fact lines"
    keep "preview-$1.png"
}
for h in "${hostile[@]}"; do
    read -r name what _ _ <<<"$h"
    no_preview "$name" "the ${what//-/ } ($name)"
    # The next one's sign is told from this one's by the picture in between.
    click_at $((dx + 145)) $((dy + 70 + 18 * $(row_of png.jpg)))
    wait_until _preview_is "#ff00ff" "#00ffff" "#ff8000" "#0000ff" ||
        fail "the preview does not show png.jpg again"
done
no_preview found.jpg "the found TIFF named .jpg"
focus_window "$dialog" || fail "the open dialog lost the keyboard"
xdotool key --clearmodifiers Return
t0=$(_now_us)
refused "the found TIFF named .jpg" 5 3 hint

# ---- names typed ----------------------------------------------------------------------------------
open_refused "$empty" "the empty file"
open_refused "$pics/found.png" "the found TIFF named .png" 5 3 hint
for h in "${hostile[@]}"; do
    read -r name what lines kind <<<"$h"
    open_refused "$pics/$name" "the ${what//-/ }" 5 "$lines" "$kind"
done

# Each misnamed picture opens in a document maximised over the others, which shows it. Its caption
# is its path, with the folders after the first left out ("/tmp/...../png.jpg") for a path of four
# or more of them.
caption() {
    local slashes=${1//[^\/]/} top=${1#/}
    if [ ${#slashes} -ge 4 ]; then echo "/${top%%/*}/...../${1##*/}"; else echo "$1"; fi
}
for m in "${misnamed[@]}"; do
    read -r name format c1 c2 c3 c4 <<<"$m"
    open_file "$pics/$name"
    wait_main_title "Quillora - [$(caption "$pics/$name")]" ||
        fail "the $format named $name did not open: the main window's title is \"$(xdotool getwindowname "$main")\""
    read -r _ _ px py < <(wait_block "$c1") || fail "the $format named $name is not on the screen"
    check_photo $((px - 4)) $((py - 4)) "the $format named $name" "$c1" "$c2" "$c3" "$c4"
    no_message || fail "a message came with the $format named $name"
    keep "opened-$name.png"
done

peak=$(peak_resident) || fail "the program's resident memory cannot be read"
echo "peak resident memory: $peak MB"
[ "$peak" -lt 300 ] || fail "the program held $peak MB at its peak (the found TIFF's strip claims a gigabyte)"

exit_unchanged
echo "passed"
exit 0
