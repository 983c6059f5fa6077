#!/usr/bin/env bash
# Split-Save All of a 40-page TIFF of 2-megapixel pages (1600 x 1200) of mixed depths, in turn
# 24-bit RGB, an 8-bit palette, 4-bit grey levels and black and white, made from the standard
# photo-2mp.png, against ImageMagick's convert in.tif +adjoin out_%03d.tiff on one thread. Times in
# ms (ours: the mean of two runs; convert: the median of three) and the ratio ours / convert (the
# aim: 1.5 or below).
#   bench/splitsave-vs-convert.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/files/quillora_files_benchmark"
bench_need convert "ImageMagick's convert is needed"
bench_prepare "$bench" quillora_files_benchmark "$inputs/photo-2mp.png"
inputs=$(cd "$inputs" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
photo="$inputs/photo-2mp.png"
convert "$photo" -type TrueColor "$tmp/d24.tif"
convert "$photo" -colors 256 -type Palette "$tmp/d8.tif"
convert "$photo" -colorspace gray -colors 16 -type Palette "$tmp/d4.tif"
convert "$photo" -colorspace gray -threshold 50% -type Bilevel "$tmp/d1.tif"
pages=()
for i in $(seq 10); do pages+=("$tmp/d24.tif" "$tmp/d8.tif" "$tmp/d4.tif" "$tmp/d1.tif"); done
convert "${pages[@]}" -compress LZW "$tmp/in.tif"
[ "$(identify "$tmp/in.tif" | wc -l)" = 40 ] || { echo "the 40-page TIFF was not made"; exit 1; }
mkdir -p "$tmp/im" "$tmp/ours"
t=()
for i in 1 2 3; do t+=("$(run_ms convert -limit thread 1 "$tmp/in.tif" +adjoin "$tmp/im/out_%03d.tiff" | cut -d' ' -f1)"); done
im=$(median "${t[@]}")
ours=$(ours_ms "$bench" BM_SplitSaveAll QUILLORA_BENCH_TIFF="$tmp/in.tif" QUILLORA_BENCH_OUT="$tmp/ours")
[ "$(ls "$tmp/ours" | wc -l)" = 40 ] || { echo "ours did not write 40 pages"; exit 1; }
echo "Input: 40 pages of 1600 x 1200 (24, 8, 4, 1 bits), LZW; one thread each"
printf '%-24s %10s %12s %8s\n' case "ours ms" "convert ms" ratio
awk -v o="$ours" -v t="$im" 'BEGIN { printf "%-24s %10.0f %12.0f %8.2f\n", "Split-Save All", o, t, (t > 0 ? o / t : 0) }'
