#!/usr/bin/env bash
# The high-quality bicubic resampler (GdipResampleDIB, as the program calls it on an opaque photo)
# against ImageMagick's Catmull-Rom resize, one thread each:
#   6000 x 4000 to a quarter of each side (1500 x 1000, photo-24mp)   -filter Catrom -resize 25%
#   1600 x 1200 to double (3200 x 2400, photo-2mp)                    -filter Catrom -resize 200%
#   6000 x 4000 to double (12000 x 8000), only with BIG=1             -filter Catrom -resize 200%
# ImageMagick's time is that of the resize alone (the picture read once into memory, the resize run
# on copies of it, see im_op_ms in common.sh); ours comes from the Google Benchmark executable (in
# memory, after loading the same picture). The two alternate in ROUNDS rounds (default 5) and the
# medians of both are printed, with the ratio ours / ImageMagick's (the aim: 0.7 or below). The
# results are compared too, ours against ImageMagick's 16-bit result (its 8-bit output is biased
# by half a level): the mean and the largest difference of a sample, in levels of 0..255.
#   bench/bicubic-vs-imagemagick.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/core/quillora_core_benchmark"
rounds=${ROUNDS:-5}

bench_need convert "ImageMagick's convert is needed"
bench_prepare "$bench" quillora_core_benchmark "$inputs/photo-24mp.ppm"
[ -s "$inputs/photo-2mp.ppm" ] || convert "$inputs/photo-2mp.png" "$inputs/photo-2mp.ppm"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cases=("BM_GdipResampleDIB_Quarter photo-24mp.ppm 25%" "BM_GdipResampleDIB_Double2MP photo-2mp.ppm 200%")
[ "${BIG:-0}" = 1 ] && cases+=("BM_GdipResampleDIB_Double photo-24mp.ppm 200%")

echo "Inputs: $inputs; $rounds rounds, one thread each"
printf '%-34s %10s %16s %8s %12s %10s\n' resize "ours ms" "ImageMagick ms" ratio "mean diff" "max diff"
for c in "${cases[@]}"; do
  read -r name file pct <<<"$c"
  ours=() theirs=()
  for ((r = 0; r < rounds; r++)); do
    ours+=("$(ours_ms "$bench" "$name" QUILLORA_BENCH_INPUTS="$inputs")")
    theirs+=("$(im_op_ms "$inputs/$file" -filter Catrom -resize "$pct")")
  done
  # The results side by side.
  ours_ms "$bench" "$name" QUILLORA_BENCH_INPUTS="$inputs" QUILLORA_BENCH_OUT="$tmp/ours.ppm" >/dev/null
  convert -limit thread 1 "$inputs/$file" -filter Catrom -resize "$pct" -depth 16 "$tmp/im.ppm"
  mae=$( (compare -metric MAE "$tmp/ours.ppm" "$tmp/im.ppm" null: 2>&1 || true) | sed "s/ .*//")
  pae=$( (compare -metric PAE "$tmp/ours.ppm" "$tmp/im.ppm" null: 2>&1 || true) | sed "s/ .*//")
  o=$(median "${ours[@]}") t=$(median "${theirs[@]}")
  size=$(identify -format '%wx%h' "$inputs/$file")
  awk -v n="$size -> $pct" -v o="$o" -v t="$t" -v mae="$mae" -v pae="$pae" 'BEGIN {
    printf "%-34s %10.1f %16.1f %8.2f %12.3f %10.1f\n", n, o, t, (t > 0 ? o / t : 0), mae / 257, pae / 257 }'
done
bench_done
