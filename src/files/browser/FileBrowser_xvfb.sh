#!/usr/bin/env bash
# The file browser with real input on a private X display. The real program starts with a photo
# in a document, its main window filling the screen; the browser's last folder (in the settings
# file) is a fixture folder of four pictures of one colour each, each under another format's name
# (as files downloaded or renamed come): a-red.jpg a PNG, b-green.png a JPEG, c-blue.bmp a GIF and
# d-yellow.gif a TIFF, so every step below reads each by its bytes; and three hostile TIFFs:
# e-found.png, the found TIFF whose tags make its one strip a gigabyte, f-zstd.tif, the found page
# of 16384 x 16384 in one ZSTD strip of 8 KB, and g-big.tif, a BigTIFF of 16384 x 16384 in Deflate
# tiles (libtiff's tiffcp makes it from the found page of tiles that share one stream); beside them
# photo.JPG.bak, a JPEG whose name is no format the browser takes, which it does not list. File >
# Browse To Load Or Slide Show > At Paint Mode docks the browser at the left edge with the document
# beside it (screenshot); a click on the first file shows it in the document, Down the next one.
# Thumbnail widens the browser to tiles of the four colours, each picture whole, each with its
# caption, and the three hostile TIFFs' tiles saying "Invalid" (screenshots); a click on the blue
# tile loads that file, shown once List Only returns. The full-screen viewer starts at the selected
# file; N, N, N, P and P step through the four, wrapping round both ways past the hostile TIFFs, for
# each of which it asks whether to go on (Yes); the turn button turns the picture, "X" closes it,
# and the browser's selected row is the file shown last. The program's resident memory stays under
# 300 MB.
# Usage: FileBrowser_xvfb.sh PATH-TO-quillora FOUND-TIFF ZSTD-TIFF TILES-TIFF [SHOTS-FOLDER], the
# found files: the strip claiming a gigabyte, the ZSTD strip and the Deflate tiles sharing one
# stream. Exits 77 (skipped) without Xvfb, xdotool, ImageMagick or tiffcp. With a folder, the
# screenshots are kept there.
set -u

usage="usage: $0 path-to-quillora found-tiff zstd-tiff tiles-tiff [shots-folder]"
program=${1:?$usage}
found=${2:?$usage}
zstd=${3:?$usage}
tiles=${4:?$usage}
shots=${5:-}
. "$(dirname "$0")/../../../scripts/xvfb-session.sh"
. "$(dirname "$0")/../../document/document_xvfb.sh"
. "$(dirname "$0")/browser_xvfb.sh"
. "$(dirname "$0")/viewers_xvfb.sh"
require_tools Xvfb xdotool convert import tiffcp
start_private_session
app_err="$work/app.err"

pics="$work/pics"
mkdir -p "$pics" "$HOME/.local/share/Brackwell"
make_solid "$pics/a-red.jpg" '#ff0000' PNG
make_solid "$pics/b-green.png" '#00c000' JPEG
make_solid "$pics/c-blue.bmp" '#0000ff' GIF
make_solid "$pics/d-yellow.gif" '#ffff00' TIFF
cp "$found" "$pics/e-found.png" || fail "no copy of $found"
cp "$zstd" "$pics/f-zstd.tif" || fail "no copy of $zstd"
tiffcp -8 "$tiles" "$pics/g-big.tif" || fail "no BigTIFF made of $tiles"
[ "$(head -c 4 "$pics/g-big.tif" | od -An -tx1 | tr -d ' \n')" = 49492b00 ] || fail "g-big.tif is no BigTIFF"
make_solid "$pics/photo.JPG.bak" '#ff0000' JPEG
printf '[Last Folder]\nFileBrowse=%s\n' "$pics" >"$HOME/.local/share/Brackwell/Quillora.ini"

start_with_photo "$work/start.jpg"
fill_screen

# ---- File > Browse To Load Or Slide Show > At Paint Mode -----------------------------------------
open_menu "$main" f || fail "the File menu did not open"
xdotool key b
wait_submenu || fail "the Browse To Load Or Slide Show menu did not open"
xdotool key p
wait_window '^File Browser - 7 files$' || fail "the browser did not open with its seven files (photo.JPG.bak unlisted)"
browser=$win
browser_docked "$browser" || fail "the browser is not docked below the main window's bars and stretched: at \
$X,$Y ${WIDTH}x$HEIGHT, the main window's client at $MX,$MY ${MWIDTH}x$MHEIGHT (screen: $work/placement.png)"
bx=$X by=$Y bw=$WIDTH bh=$HEIGHT
# At the left edge (inside the window manager's border of a pixel or two), below the main window's
# menu, toolbar and progress bar: its frame's top is under the progress bar's bottom.
[ "$bx" -le 2 ] || fail "the browser is not at the left edge: $bx"
eval "$(xdotool getwindowgeometry --shell "$main" | sed 's/^/M/')"
[ "$by" -ge $((MY + 60)) ] || fail "the browser's client (y $by) is over the main window's bars (its client from $MY)"
# Its client is the lists' column (3120 twips, 208 pixels); the window manager's frame goes round it.
[ "$bw" -ge 206 ] && [ "$bw" -le 212 ] || fail "the browser's client is not the lists' column (3120 twips) wide: $bw"
import -window root "$work/shot.png" 2>/dev/null
keep docked.png
echo "browser at $bx,$by ${bw}x$bh"
# The document beside it: its title bar, in the band above the browser's top, begins at the
# browser's right edge (the document's frame a few pixels wider).
dx=$(convert "$work/shot.png" -crop "1280x12+0+$((by - 18))" +repage -fuzz 10% -fill black +opaque '#318fca' \
    -fill white -opaque '#318fca' -format '%@' info: | sed -n 's/^[0-9]*x[0-9]*+\([0-9]*\)+[0-9]*$/\1/p')
[ -n "$dx" ] || fail "no document title bar beside the browser"
[ "$dx" -ge $((bw - 4)) ] && [ "$dx" -le $((bw + 12)) ] ||
    fail "the document does not stand beside the browser: its title bar begins at $dx, the browser ends at $bw"

# ---- a click on the first file, then Down ---------------------------------------------------------
# The file list: 152 pixels below the browser's top, rows of the list font.
click_at 40 $((by + 152 + 7))
read -r w h _ _ < <(wait_box '#ff0000' 200 260) || fail "the document does not show a-red.jpg"
keep red.png
xdotool key --clearmodifiers Down
read -r w h _ _ < <(wait_box '#00c000' 200 260) || fail "Down does not show b-green.png"
colour_box '#ff0000' >/dev/null && fail "the red picture is still on the screen after Down"
echo "list: red, then green"

# ---- Thumbnail ------------------------------------------------------------------------------------
# The bottom strip keeps to the bottom of the browser, over the progress box (8 pixels).
strip=$((by + bh - 8 - 30))
click_at $((74 + 35)) $((strip + 13)) # Thumbnail
_browser_wide() { eval "$(xdotool getwindowgeometry --shell "$browser")"; [ "$WIDTH" -ge 740 ]; }
wait_until _browser_wide
eval "$(xdotool getwindowgeometry --shell "$browser")"
[ "$WIDTH" -ge 740 ] && [ "$WIDTH" -le 760 ] || fail "Thumbnail does not widen the browser to 11295 twips: $WIDTH"
# Tiles of 128 pixels from the thumbnail panel's left (3105 twips), the picture (240 x 160 drawn
# about 100 x 66) centred in the upper 100 pixels; the tiles in the order of the list. Each tile's
# picture is its file's colour from corner to corner, and a caption stands under it.
tile_x() { echo $((207 + 128 * $1 + 64)); }
tile_y=$((by + 4 + 50))
colours=("255 0 0" "0 192 0" "0 0 255" "255 255 0")
for k in 0 1 2 3; do
    wait_screen_pixel "$(tile_x $k)" "$tile_y" "${colours[k]}" || fail "tile $k is not ${colours[k]} but $seen"
done
keep thumbnails.png
for k in 0 1 2 3; do
    for probe in "-40 -25" "40 -25" "-40 25" "40 25"; do
        read -r dx dy <<<"$probe"
        got=$(pixel $(($(tile_x $k) + dx)) $((tile_y + dy)))
        near "$got" "${colours[k]}" 40 || fail "tile $k is ${colours[k]} at its centre but $got at $dx,$dy from it"
    done
    t=$(convert "$work/shot.png" -crop "128x16+$((207 + 128 * k))+$((by + 108))" +repage -fuzz 30% -fill white \
        +opaque black -fill black -opaque black -format '%[fx:mean < 0.99 ? 1 : 0]' info:)
    [ "$t" = 1 ] || fail "no caption under tile $k"
done
# The hostile TIFFs' tiles, the first three of the second row (128 pixels lower), say "Invalid":
# dark lettering across their middle on white, each with its caption under it.
_invalid_tiles() {
    local k
    shoot || return 1
    for k in 0 1 2; do
        near "$(pixel $(($(tile_x $k) - 40)) $((tile_y + 128 - 25)))" "255 255 255" 8 &&
            near "$(pixel $(($(tile_x $k) + 40)) $((tile_y + 128 + 25)))" "255 255 255" 8 &&
            [ "$(convert "$work/shot.png" -crop "60x14+$(($(tile_x $k) - 30))+$((tile_y + 128 - 7))" +repage \
                -colorspace gray -format '%[fx:minima < 0.3 ? 1 : 0]' info:)" = 1 ] || return 1
    done
}
wait_until _invalid_tiles || fail "the hostile TIFFs' tiles do not say that their files are invalid"
keep thumbnails-found.png
for k in 0 1 2; do
    t=$(convert "$work/shot.png" -crop "128x16+$((207 + 128 * k))+$((by + 108 + 128))" +repage -fuzz 30% \
        -fill white +opaque black -fill black -opaque black -format '%[fx:mean < 0.99 ? 1 : 0]' info:)
    [ "$t" = 1 ] || fail "no caption under the hostile TIFF's tile $k"
done

# ---- a click on the blue tile loads its file -------------------------------------------------------
# The load aligns the document beside the browser, which returns to its list view for that.
click_at "$(tile_x 2)" "$tile_y"
_browser_narrow() { eval "$(xdotool getwindowgeometry --shell "$browser")"; [ "$WIDTH" -le 220 ]; }
wait_until _browser_narrow
eval "$(xdotool getwindowgeometry --shell "$browser")"
[ "$WIDTH" -le 220 ] || fail "the browser did not return to its list view after the tile's load: $WIDTH"
read -r w h _ _ < <(wait_box '#0000ff' 200 260) || fail "the blue tile's file is not in the document"
keep tile-loaded.png
echo "thumbnails: four tiles and the three invalid ones, the blue one loaded"

# ---- the full-screen viewer: N, N, P, a turn, X ---------------------------------------------------
# The picture (240 x 160, at its own size) stands in the middle of the band from 28 pixels below the
# top to 22 above the bottom of the screen: its centre at 640, 515.
click_at $((145 + 13)) $((strip + 13)) # full screen view
wait_screen_pixel 640 515 "0 0 255" || fail "the viewer does not show c-blue.bmp: $seen"
wait_screen_pixel 100 600 "128 128 128" || fail "the viewer does not cover the screen: $seen"
keep viewer-blue.png
xdotool key --clearmodifiers n
wait_screen_pixel 640 515 "255 255 0" || fail "N does not show d-yellow.gif: $seen"
# The hostile TIFFs, the last three files, cannot be shown: the viewer asks for each whether to go
# on to the next.
mark_windows
xdotool key --clearmodifiers n
for f in e-found.png f-zstd.tif g-big.tif; do
    answer_question Return "about $f in the viewer"
done
wait_screen_pixel 640 515 "255 0 0" || fail "going on past the last file does not show the first, a-red.jpg: $seen"
xdotool key --clearmodifiers n
wait_screen_pixel 640 515 "0 192 0" || fail "N does not show b-green.png: $seen"
keep viewer-green.png
xdotool key --clearmodifiers p
wait_screen_pixel 640 515 "255 0 0" || fail "P does not show a-red.jpg again: $seen"
mark_windows
xdotool key --clearmodifiers p
for f in g-big.tif f-zstd.tif e-found.png; do
    answer_question Return "about $f in the viewer, stepping back"
done
wait_screen_pixel 640 515 "255 255 0" || fail "P on the first file and past the hostile TIFFs does not show d-yellow.gif: $seen"
# The buttons along the top, 28 pixels each from the right: X, the two sizes, turn right, turn left.
click_at $((1166 + 14)) 12 # turn right
wait_screen_pixel 640 $((515 + 100)) "255 255 0" || fail "the turned picture is not 240 high: $seen"
near "$(pixel $((640 + 100)) 515)" "128 128 128" 8 || fail "the turned picture is still 240 wide"
keep viewer-turned.png
click_at $((1250 + 14)) 12 # X
_viewer_gone() { ! near "$(shot_pixel 100 600)" "128 128 128" 8; }
wait_until _viewer_gone || fail "X does not close the viewer"
# The browser's row is the file shown last (d-yellow.gif, row 3), selected without loading it: the
# selected row is looked for until it is row 3 on a screen that stands still (the hand-back comes
# after the viewer has gone).
_row_three_selected() {
    rh="" ry=""
    wait_screen_still || return 1
    read -r _ rh _ ry < <(convert "$work/shot.png" -crop "180x200+8+$((by + 152))" +repage -fuzz 10% \
        -fill black +opaque '#318fca' -fill white -opaque '#318fca' -format '%@' info: |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p')
    [ "${rh:-0}" -ge 10 ] && [ "${rh:-0}" -le 30 ] && [ $(((ry + rh / 2) / rh)) = 3 ]
}
wait_until _row_three_selected
keep after-viewer.png
[ "${rh:-0}" -ge 10 ] && [ "${rh:-0}" -le 30 ] || fail "no selected row in the file list after the viewer"
[ $(((ry + rh / 2) / rh)) = 3 ] || fail "the selected row is $(((ry + rh / 2) / rh)), not the file shown last (3)"
colour_box '#0000ff' >/dev/null || fail "the document no longer shows c-blue.bmp: the hand-back loaded a file"
echo "viewer: blue, yellow, (hostile TIFFs: go on) red, green, red, (hostile TIFFs: go on) yellow, turned; row 3 selected"
peak=$(peak_resident) || fail "the program's resident memory cannot be read"
echo "peak resident memory: $peak MB"
[ "$peak" -lt 300 ] || fail "the program held $peak MB at its peak (the hostile TIFFs state pages of gigabytes)"

file_exit "$main"
wait_gone || fail "the process is still running after File > Exit"
[ "$app_status" = 0 ] || fail "the program ended with status $app_status after File > Exit"
echo "passed"
exit 0
