#!/usr/bin/env bash
# Reduces the 24-megapixel benchmark photo (6000 x 4000) to a quarter (1500 x 1000) with our two
# bilinear scalers and the halftone stretch (src/core/clsDIB_benchmark.cpp) and compares each with
# ImageMagick on one thread: with its bilinear (Triangle) resize, and with the command that does
# the same work as the scaler (each output pixel from 2 x 2 source pixels for the bilinear scalers:
# -interpolate Bilinear -interpolative-resize; an average of the pixels each output covers for
# HALFTONE: -scale). ImageMagick's time is that of the operation alone (the photo read once into
# memory, the operation run on copies of it, see im_op_ms in common.sh). Ours and theirs alternate
# in ROUNDS rounds (default 5); the medians of both are printed with the ratios ours / theirs
# (below 1: ours is faster). Checked after the timing: each result against ImageMagick's command
# doing the same work (the bilinear scalers against -interpolative-resize, HALFTONE against -scale,
# taken at 16 bits, see im_agreement of common.sh) within the tolerances set below. ImageMagick's
# -interpolative-resize takes less than reading the photo varies on a busy machine: its figure (and
# ratio) can come out below 0 there.
#   bench/resize-vs-imagemagick.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/core/quillora_core_benchmark"
photo=$inputs/photo-24mp.ppm
rounds=${ROUNDS:-5}

bench_need convert "ImageMagick's convert is needed (apt-get install imagemagick)"
bench_prepare "$bench" quillora_core_benchmark "$photo"

declare -A ours theirs
ops=(triangle bilinear2x2 scale)
declare -A op=([triangle]="-filter Triangle -resize 25%" [bilinear2x2]="-interpolate Bilinear -interpolative-resize 25%"
  [scale]="-scale 25%")
scalers=(Antialias_NativeVB BiLinearResizeDIB32 StretchHalftone)
for ((r = 0; r < rounds; r++)); do
  for s in "${scalers[@]}"; do
    ours[$s]+=" $(ours_ms "$bench" "BM_Resize_$s" QUILLORA_BENCH_INPUTS="$inputs")"
  done
  for o in "${ops[@]}"; do
    # shellcheck disable=SC2086 # the operators are words
    theirs[$o]+=" $(im_op_ms "$photo" ${op[$o]})"
  done
done

echo "Input: $photo; $rounds rounds, one thread each; medians in ms"
for o in "${ops[@]}"; do
  # shellcheck disable=SC2086
  printf 'ImageMagick %-48s %8.1f\n' "${op[$o]}" "$(median ${theirs[$o]})"
done
printf '%-22s %8s %12s %16s\n' ours ms "/ Triangle" "/ same work"
for s in "${scalers[@]}"; do
  # shellcheck disable=SC2086
  t=$(median ${ours[$s]})
  # shellcheck disable=SC2086
  tri=$(median ${theirs[triangle]})
  # shellcheck disable=SC2086
  if [ "$s" = StretchHalftone ]; then same=$(median ${theirs[scale]}); else same=$(median ${theirs[bilinear2x2]}); fi
  awk -v n="$s" -v t="$t" -v a="$tri" -v b="$same" 'BEGIN { printf "%-22s %8.1f %12.3f %16.3f\n", n, t, t / a, t / b }'
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
names=(Resize_Antialias_NativeVB Resize_BiLinearResizeDIB32 Resize_StretchHalftone)
magick_ops=("${op[bilinear2x2]}" "${op[bilinear2x2]}" "${op[scale]}")
# Tolerances (largest difference in levels, % of pixels over one level): HALFTONE averages the same
# 4 x 4 block as -scale (measured: within 0.5 level everywhere). The bilinear scalers take their 2 x 2
# source pixels on another grid than -interpolative-resize (measured: 13 levels at most, 94 % of the
# pixels over one level, both scalers alike): checked within 16 levels, which a picture turned over,
# shifted by a block or with its channels swapped exceeds by far.
tolerance=("16 100" "16 100" "1 0")
im_agreement "$bench" "$photo" "$tmp" QUILLORA_BENCH_INPUTS="$inputs"
bench_done
