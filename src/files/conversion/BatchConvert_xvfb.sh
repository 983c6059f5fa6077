#!/usr/bin/env bash
# Starts the real program on a private X display and converts nine files to PNG as a user does:
# File > File Format Converter > Batch Convert > Convert To PNG by the keyboard; in the window the
# user's pictures folder holds the fixtures (a black-and-white BMP, a TGA with alpha, a photo JPEG,
# a JPEG cut short, four pictures each under another format's name - a PNG named .jpg, a JPEG named
# .tif (the window lists no .png for a PNG target), a GIF named .bmp, a TIFF named .gif - and three
# hostile TIFFs: the found TIFF whose tags make its one strip a gigabyte, named .jpg, the found page
# of 16384 x 16384 in one ZSTD strip of 8 KB, and a BigTIFF of 16384 x 16384 in Deflate tiles that
# libtiff's tiffcp makes from the found page of tiles sharing one stream; beside them photo.JPG.bak,
# a JPEG whose name is no format the window takes, which its list leaves out). The first two are
# dragged from the folder's list into the list to convert, the others are added with Add, each
# previewed first: the misnamed pictures show themselves at their own size, the cut JPEG and the
# hostile TIFFs bring their message. The destination is chosen through the real folder chooser
# (typed, Enter); Proceed, Yes. The report shows, and the outputs carry the numbered names and the
# depths the colours call for (ImageMagick reads them): an 8-bit palette PNG, a 32-bit PNG with the
# alpha, a 24-bit PNG, and each misnamed picture at its size with its three colours where they
# stand; the cut JPEG and the hostile TIFFs fail, as File > Open refuses them, and nothing is
# written for them; the program's resident memory stays under 300 MB.
# Usage: BatchConvert_xvfb.sh PATH-TO-quillora FOUND-TIFF ZSTD-TIFF TILES-TIFF [LIST.png
# [REPORT.png]], the found files: the strip claiming a gigabyte, the ZSTD strip and the Deflate
# tiles sharing one stream. Exits 77 (skipped) without Xvfb, xdotool, ImageMagick or tiffcp. With
# more arguments the screens with the filled list and with the report are kept there.
set -u

usage="usage: $0 path-to-quillora found-tiff zstd-tiff tiles-tiff [list.png [report.png]]"
program=${1:?$usage}
found=${2:?$usage}
zstd=${3:?$usage}
tiles=${4:?$usage}
keep_list=${5:-}
keep_report=${6:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/conversion_xvfb.sh"
require_tools Xvfb xdotool convert import identify tiffcp
start_private_session
app_err="$work/app.err"

# The user's pictures folder is where the window starts browsing: it holds the fixtures.
prog="$work/pictures"
dest="$work/converted"
pictures_folder "$prog"
mkdir -p "$dest"
convert -size 64x32 xc:white -fill black -draw "rectangle 0,0 31,31" -type TrueColor BMP3:"$prog/a_bw.bmp" &&
    convert -size 48x40 xc:red -alpha set -channel A -fx "i<10?0:1" +channel "$prog/b_alpha.tga" &&
    convert -seed 3 -size 120x90 plasma:fractal -quality 92 "$prog/c_photo.jpg" &&
    head -c $(($(stat -c %s "$prog/c_photo.jpg") / 2)) "$prog/c_photo.jpg" >"$prog/d_cut.jpg" &&
    cp "$found" "$prog/i_found.jpg" && cp "$zstd" "$prog/j_zstd.tif" && tiffcp -8 "$tiles" "$prog/k_big.tif" &&
    convert -size 40x30 xc:red -quality 95 "JPEG:$prog/photo.JPG.bak" || fail "no fixtures"
[ "$(head -c 4 "$prog/k_big.tif" | od -An -tx1 | tr -d ' \n')" = 49492b00 ] || fail "k_big.tif is no BigTIFF"
# The misnamed pictures: "NAME FORMAT W H TOP LEFT RIGHT", the top half of one colour, the bottom
# half's left and right of two others, so a picture turned or mirrored shows.
misnamed=("e_png.jpg PNG 64 48 #ff0000 #000000 #ffffff"
    "f_jpeg.tif JPEG 72 40 #ffff00 #000000 #ffffff"
    "g_gif.bmp GIF 56 56 #ff00ff #000000 #ffffff"
    "h_tiff.gif TIFF 80 36 #00ffff #000000 #ffffff")
for m in "${misnamed[@]}"; do
    read -r name format w h top left right <<<"$m"
    convert -size "${w}x$((h / 2))" xc:"$top" \( -size "$((w / 2))x$((h / 2))" xc:"$left" \
        -size "$((w / 2))x$((h / 2))" xc:"$right" +append \) -append -quality 95 "$format:$prog/$name" ||
        fail "no fixture $name"
done

"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
main=$(wait_main) || fail "no main window"

# File > File Format Converter > Batch Convert > Convert To PNG.
open_batch_convert_png
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y

# The folder's list (left: 240, 10, 220 x 310); its first row, then the second with Shift, pressed
# and dragged into the list to convert (470, 10, 300 x 310).
click_at $((wx + 300)) $((wy + 16))
xdotool keydown shift
xdotool mousemove --sync $((wx + 300)) $((wy + 34))
xdotool mousedown 1
xdotool keyup shift
for step in 1 2 3 4 5 6 7 8; do
    # The pace of a hand: each move reaches the program as a move of its own.
    xdotool mousemove --sync $((wx + 300 + step * 35)) $((wy + 34 + step * 10))
    sleep 0.05
done
xdotool mouseup 1
wait_screen_still
# The other files: each its row (13 pixels apart), then Add (240, 332, 100 x 30). The press on the
# cut JPEG previews it: "Failed to load this file." comes and is closed with Enter; so it is with
# each hostile TIFF, at once. Each misnamed picture shows its top half's colour, half its height
# high, in the preview.
for row in 2 3 4 5 6 7 8 9 10; do
    mark_windows
    click_at $((wx + 300)) $((wy + 16 + 13 * row))
    case "$row" in
    3) answer_question Return "about the cut JPEG's preview" ;;
    8) answer_question Return "about the found TIFF's preview" ;;
    9) answer_question Return "about the ZSTD TIFF's preview" ;;
    10) answer_question Return "about the BigTIFF's preview" ;;
    [4-7])
        read -r name format w h top _ <<<"${misnamed[row - 4]}"
        wait_preview "$top" "$w" $((h / 2)) ||
            fail "the preview of $name (a $format) does not show its $top half of $w x $((h / 2)) (that colour: $seen)"
        ;;
    esac
    click_at $((wx + 290)) $((wy + 347))
done
# The folder's list ends with the BigTIFF: dark lettering in the row of the ZSTD TIFF, none in a row
# below the BigTIFF's for photo.JPG.bak.
_row_lettered() {
    convert "$work/shot.png" -crop "200x9+$((wx + 244))+$((wy + 12 + 13 * $1))" +repage -colorspace gray \
        -format '%[fx:minima < 0.3 ? 1 : 0]' info:
}
wait_screen_still || fail "the screen does not keep still"
[ "$(_row_lettered 9)" = 1 ] || fail "no lettering in the ZSTD TIFF's row of the folder's list"
[ "$(_row_lettered 11)" = 0 ] || fail "the folder's list has a row after the BigTIFF's (photo.JPG.bak)"

# The destination through the folder chooser (the "..." button at 700, 394, 70 x 28).
mark_windows
click_at $((wx + 735)) $((wy + 408))
type_into_new_dialog "$dest"
wait_window_gone "$dialog" || fail "the folder chooser stays open"
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/list.png"
[ -n "$keep_list" ] && cp "$work/list.png" "$keep_list"

# Proceed (480, 332, 100 x 30), Yes to the question.
mark_windows
click_at $((wx + 530)) $((wy + 347))
answer_question Return "before the conversion"
_seven_written() { [ "$(ls "$dest" | wc -l)" -ge 7 ]; }
report=""
wait_until _seven_written && report=yes
box=$(wait_question) || fail "no report after the conversion"
wait_screen_still || fail "the screen does not keep still"
cp "$work/shot.png" "$work/report.png"
[ -n "$keep_report" ] && cp "$work/report.png" "$keep_report"
[ -n "$report" ] || fail "the outputs did not come: $(ls "$dest" | tr '\n' ' ')"

check() { # FILE "identify's %m %w %h %[channels] %z" (the channels by their name alone: a release may
    # add their count)
    local got size channels depth
    IFS='|' read -r size channels depth < <(identify -format '%m %w %h|%[channels]|%z\n' "$dest/$1" 2>/dev/null)
    got="$size ${channels%% *} $depth"
    [ "$got" = "$2" ] || fail "$1: identify says '$got', not '$2'"
}
check a_bw_bmp_000.png "PNG 64 32 srgb 8"
check b_alpha_tga_001.png "PNG 48 40 srgba 8"
check c_photo_jpg_002.png "PNG 120 90 srgb 8"
[ "$(identify -format '%[png:IHDR.color-type-orig]' "$dest/a_bw_bmp_000.png")" = 3 ] ||
    fail "the black-and-white picture is no palette PNG"
[ "$(convert "$dest/b_alpha_tga_001.png" -format '%[fx:int(255*p{2,20}.a)] %[fx:int(255*p{40,20}.a)]' info:)" = "0 255" ] ||
    fail "the alpha of the TGA did not come through"
# Each misnamed picture converted at its size, its three colours where they stand.
index=4
for m in "${misnamed[@]}"; do
    read -r name format w h top left right <<<"$m"
    out=$(printf '%s_%03d.png' "${name/./_}" "$index")
    check "$out" "PNG $w $h srgb 8"
    for probe in "$((w / 2)) $((h / 4)) $top" "$((w / 4)) $((h * 3 / 4)) $left" "$((w * 3 / 4)) $((h * 3 / 4)) $right"; do
        read -r px py colour <<<"$probe"
        want=$(printf '%d %d %d' "0x${colour:1:2}" "0x${colour:3:2}" "0x${colour:5:2}")
        got=$(convert "$dest/$out" -format "%[fx:int(255*p{$px,$py}.r+0.5)] %[fx:int(255*p{$px,$py}.g+0.5)] %[fx:int(255*p{$px,$py}.b+0.5)]" info:)
        near "$got" "$want" 24 || fail "$out (from the $format $name): $got at $px,$py, not $want"
    done
    index=$((index + 1))
done
# The report: the information box with its text ("7 converted.  Unable to convert 4.", the cut
# JPEG and the hostile TIFFs listed), then OK; nothing was written for them.
xdotool key Return
wait_window_gone "$box" || fail "the report stays open"
[ "$(ls "$dest" | wc -l)" = 7 ] || fail "not the seven files: $(ls "$dest" | tr '\n' ' ')"
ls "$dest" | grep -q d_cut && fail "an output was written for the cut JPEG"
ls "$dest" | grep -q i_found && fail "an output was written for the found TIFF"
ls "$dest" | grep -q j_zstd && fail "an output was written for the ZSTD TIFF"
ls "$dest" | grep -q k_big && fail "an output was written for the BigTIFF"
peak=$(peak_resident) || fail "the program's resident memory cannot be read"
echo "peak resident memory: $peak MB"
[ "$peak" -lt 300 ] || fail "the program held $peak MB at its peak (the hostile TIFFs state pages of gigabytes)"
# The destination is written once the report has been answered.
_dest_remembered() { grep -q "BatchConvert=$dest" "$HOME/.local/share/Brackwell/Quillora.ini" 2>/dev/null; }
wait_until _dest_remembered ||
    fail "the destination was not remembered"

# The window closes with Exit (the fourth button at 590, 332); then File > Exit.
click_at $((wx + 640)) $((wy + 347))
wait_window_gone "$win"
xdotool search --onlyvisible --name '^Batch convert to PNG$' >/dev/null 2>&1 && fail "the converter is still open"
file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
