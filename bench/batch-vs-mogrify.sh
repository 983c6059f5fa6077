#!/usr/bin/env bash
# The batch converter and the batch resize, run as a user runs them (the window's Proceed, one file
# in memory at a time), against ImageMagick's mogrify on the same photos, one thread each:
#   N photos of 1600 x 1200 (JPEG, crops of the standard photo, default 500) to PNG
#       mogrify -format png -quality 65 (zlib level 6 and adaptive filters, as our writer)
#   the same to BMP                                 mogrify -format bmp -type TrueColor
#   M of them (default 200) to 640 x 480, nearest neighbour (the graphics library's resample)
#       mogrify -sample 640x480 -background white -gravity center -extent 640x480 -quality 75
#   the same, bilinear (the bitmap class's resampler)
#       mogrify -filter Triangle -resize 640x480 -background white -gravity center -extent 640x480
# Both sides read the JPEG files and write their results into an empty folder; the times are wall
# times of the whole batch, in ms, with the ratio ours / mogrify's (the aim: 1.0 or below).
#   bench/batch-vs-mogrify.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/files/quillora_files_benchmark"
n=${N:-500}
m=${M:-200}

bench_need convert "ImageMagick's convert is needed"
bench_need mogrify "ImageMagick's mogrify is needed"
bench_prepare "$bench" quillora_files_benchmark "$inputs/photo-24mp.ppm"

inputs=$(cd "$inputs" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
photos="$inputs/batch-1600x1200-$n"
if [ "$(ls "$photos" 2>/dev/null | wc -l)" != "$n" ]; then
  rm -rf "$photos"
  mkdir -p "$photos"
  args=()
  for ((i = 0; i < n; i++)); do
    args+=(\( mpr:p -crop "1600x1200+$(((i * 397) % 4400))+$(((i * 211) % 2800))" +repage
      -quality 90 -write "$photos/$(printf 'photo%03d' "$i").jpg" +delete \))
  done
  convert "$inputs/photo-24mp.ppm" -write mpr:p +delete "${args[@]}" null: 2>/dev/null || true
fi
some="$tmp/some"
mkdir -p "$some"
for f in $(ls "$photos" | head -n "$m"); do ln -s "$photos/$f" "$some/$f"; done

mog() { # OUTPUT-FOLDER FILES-FOLDER OPTIONS...
  local o=$1 d=$2
  shift 2
  rm -rf "$o" && mkdir -p "$o"
  run_ms mogrify -limit thread 1 -path "$o" "$@" "$d"/*.jpg | cut -d' ' -f1
}

echo "Inputs: $n photos of 1600 x 1200 in $photos ($m for the resize); one thread each"
printf '%-40s %10s %12s %8s\n' case "ours ms" "mogrify ms" ratio
row() {
  awk -v n="$1" -v o="$2" -v t="$3" 'BEGIN { printf "%-40s %10.0f %12.0f %8.2f\n", n, o, t, (t > 0 ? o / t : 0) }'
}
o=$(ours_ms "$bench" BM_BatchConvertPNG QUILLORA_BENCH_BATCH="$photos" QUILLORA_BENCH_OUT="$tmp/o")
t=$(mog "$tmp/t" "$photos" -format png -quality 65)
row "convert $n to PNG" "$o" "$t"
o=$(ours_ms "$bench" BM_BatchConvertBMP QUILLORA_BENCH_BATCH="$photos" QUILLORA_BENCH_OUT="$tmp/o")
t=$(mog "$tmp/t" "$photos" -format bmp -type TrueColor)
row "convert $n to BMP" "$o" "$t"
o=$(ours_ms "$bench" BM_BatchResizeNearest QUILLORA_BENCH_BATCH="$some" QUILLORA_BENCH_OUT="$tmp/o")
t=$(mog "$tmp/t" "$some" -sample 640x480 -background white -gravity center -extent 640x480 -quality 75)
row "resize $m to 640x480, nearest" "$o" "$t"
o=$(ours_ms "$bench" BM_BatchResizeBilinear QUILLORA_BENCH_BATCH="$some" QUILLORA_BENCH_OUT="$tmp/o")
t=$(mog "$tmp/t" "$some" -filter Triangle -resize 640x480 -background white -gravity center -extent 640x480 \
  -quality 75)
row "resize $m to 640x480, bilinear" "$o" "$t"
