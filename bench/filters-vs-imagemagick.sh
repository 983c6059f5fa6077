#!/usr/bin/env bash
# The filters of clsDIBFilter that ImageMagick can do the same way, against ImageMagick doing the
# same work on the same 12-megapixel photo (4000 x 3000, photo-12mp of ../shared/tools/make-bench-inputs),
# one thread each. The kernels and weights are ours (src/effects/clsDIBFilter*.cpp), written for
# ImageMagick's convolution ("-" marks a place outside the kernel):
#   Soften (5-point cross, mean rounded down)   Convolve 3x3:-,1,-,1,1,1,-,1,- normalised, bias -2/5 level
#   SoftenStrong (9-point cross: the pixel and two on each side in a line and a column, mean rounded down)
#                                              Convolve of that 5x5 cross normalised, bias -4/9 level
#   Sharpen 0.05 (c + (1.05 c - left) / 2)      Convolve 3x1:-,1.525,-0.5 (the pixel and its left one)
#   Gamma 1.5                                   -gamma 1.5
#   Grayscale (0.299 R + 0.587 G + 0.114 B)     -color-matrix with those weights in every row
#   Negative                                    -negate
#   Emboss 1 (per channel c - upper-left + 128, then 0.2 R + 0.7 G + 0.1 B)
#                                              Convolve 3x3:-,-,-,-,1,-,-,-,-1, bias 128 levels, -color-matrix
#   RotateDIB24_To_DIB24 30 deg                 -rotate 30   (bilinear, canvas grown to the turned box)
#   AddNoise 30 %                               +noise Uniform
# (A bias of -k/n level turns ImageMagick's rounded mean of n values into our mean rounded down.)
# Before the timing every result is checked against ImageMagick's, within the tolerances set below:
# the largest difference of a channel and the share of pixels more than one level off, the 2-pixel
# frame left out. Emboss folds a
# difference below -128 back up (|d + 128|), where a convolution stops at 0: those few pixels differ.
# Rotate and noise are not meant to agree pixel for pixel (another interpolation, random noise).
# Rounds are interleaved (see im_rounds in common.sh); the two cheapest operations (gamma, negate)
# are repeated within one command (20 and 100 times). Ours is the filter alone on the photo in
# memory (src/effects/clsDIBFilter_benchmark.cpp). Processor time (user + system) on both sides.
# Medians over the rounds; the ratio is ours over theirs (1 or less: we are no slower).
#   bench/filters-vs-imagemagick.sh [build folder [inputs folder]]
# Environment: ROUNDS (default 5); the inputs also come from $QUILLORA_BENCH_INPUTS.
. "$(dirname "$0")/common.sh" "$@"
[ $# -ge 2 ] || inputs=${QUILLORA_BENCH_INPUTS:-$inputs}
rounds=${ROUNDS:-5}
exe="$build/src/effects/quillora_effects_benchmark"
image="$inputs/photo-12mp.ppm"

bench_need convert "ImageMagick's convert is needed (apt-get install imagemagick)"
bench_prepare "$exe" quillora_effects_benchmark "$image"

cross5="5x5:-,-,1,-,-,-,-,1,-,-,1,1,1,1,1,-,-,1,-,-,-,-,1,-,-"
names=(Soften SoftenStrong Sharpen Gamma Grayscale Negative Emboss RotateDIB_30 AddNoise)
magick_ops=(
  "-define convolve:scale=! -define convolve:bias=-102.8 -morphology Convolve 3x3:-,1,-,1,1,1,-,1,-"
  "-define convolve:scale=! -define convolve:bias=-114.222 -morphology Convolve $cross5"
  "-morphology Convolve 3x1:-,1.525,-0.5"
  "-gamma 1.5"
  "-color-matrix 3x3:0.299,0.587,0.114,0.299,0.587,0.114,0.299,0.587,0.114"
  "-negate"
  "-define convolve:bias=32896 -morphology Convolve 3x3:-,-,-,-,1,-,-,-,-1 -color-matrix 3x3:0.2,0.7,0.1,0.2,0.7,0.1,0.2,0.7,0.1"
  "-rotate 30"
  "+noise Uniform"
)
reps=(1 1 1 20 1 100 1 1 1)
compared=(1 1 1 1 1 1 1 0 0)
# The checks (largest difference in levels, % of pixels over one level): the kernels within our
# rounding (measured: half a level at most); gamma within a level (its table rounds each value);
# grayscale within 1.5 levels, 5 % over one (our weights' sums round apart: measured 1.48, 4.2 %);
# emboss's folded differences (|d + 128|) on 0.1 % of the pixels at most.
tolerance=("0.5 0" "0.5 0" "0.5 0" "1 0" "1.5 5" "0.5 0" "255 0.1")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "Input: $image, $rounds interleaved rounds"
im_agreement "$exe" "$image" "$tmp" QUILLORA_BENCH_INPUTS="$inputs"
im_rounds "$exe" "$image" "$rounds" "$tmp" QUILLORA_BENCH_INPUTS="$inputs"
im_table "$tmp" "$rounds" filter
bench_done
