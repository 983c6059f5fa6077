#!/usr/bin/env bash
# The document's one-step image commands with an ImageMagick counterpart, against it on the same
# 24-megapixel photo (6000 x 4000, photo-24mp of ../shared/tools/make-bench-inputs), one thread each.
# Where the command is one of our filters, ImageMagick runs our kernel and weights
# (src/effects/clsDIBFilter*.cpp; "-" marks a place outside the kernel; a bias of -k/n level turns
# ImageMagick's rounded mean of n values into our mean rounded down):
#   Grayscale (0.299 R + 0.587 G + 0.114 B)  -color-matrix with those weights in every row
#   Invert                                    -negate
#   Brighten (+13 levels)                     -evaluate Add 5%
#   Soften (5-point cross, mean rounded down) Convolve 3x3:-,1,-,1,1,1,-,1,- normalised, bias -2/5 level
#   Soften very strong (9-point cross: the pixel and two on each side in a line and a column)
#                                            Convolve of that 5x5 cross normalised, bias -4/9 level
#   Sharpen 0.08 (c + (1.08 c - left) / 2)    Convolve 3x1:-,1.54,-0.5 (the pixel and its left one)
#   Add noise (strong)         +noise Uniform            Pixelate (5)      -scale 20% -scale 500%
#   Flip horizontal            -flop                     Turn left         -rotate -90
#   Reduce to 256 (dithered)   -dither FloydSteinberg -colors 256
#   Resize modes 0..3 to 4500 x 3000 (smooth: -filter Triangle -resize; nearest: -sample; 2, 3 then
#   -extent on the old canvas); modes 4..6 to a 5000 x 3500 canvas (-extent with the gravity).
# Before the timing the results of the same work are checked against ImageMagick's within the
# tolerances set below (the largest difference of a channel, the share of pixels more than one level
# off, a frame of 2 pixels left out); noise, pixelation, colour reduction and resizing are not meant
# to agree pixel for pixel.
# Rounds are interleaved (see im_rounds in common.sh): processor time (user + system) on both sides;
# medians; ratio ours over theirs.
#   bench/document-vs-imagemagick.sh [build folder [inputs folder]]
# Environment: ROUNDS (default 3); the inputs also come from $QUILLORA_BENCH_INPUTS.
. "$(dirname "$0")/common.sh" "$@"
[ $# -ge 2 ] || inputs=${QUILLORA_BENCH_INPUTS:-$inputs}
rounds=${ROUNDS:-3}
exe="$build/src/document/quillora_document_benchmark"
image="$inputs/photo-24mp.ppm"

bench_need convert "ImageMagick's convert is needed (apt-get install imagemagick)"
bench_prepare "$exe" quillora_document_benchmark "$image"

names=(Grayscale Invert Brighten Soften SoftenVeryStrong Sharpen AddNoise Pixelate FlipHorizontal TurnLeft
  Reduce256 Resize0 Resize1 Resize2 Resize3 Resize4 Resize5 Resize6)
magick_ops=(
  "-color-matrix 3x3:0.299,0.587,0.114,0.299,0.587,0.114,0.299,0.587,0.114"
  "-negate"
  "-evaluate Add 5%"
  "-define convolve:scale=! -define convolve:bias=-102.8 -morphology Convolve 3x3:-,1,-,1,1,1,-,1,-"
  "-define convolve:scale=! -define convolve:bias=-114.222 -morphology Convolve 5x5:-,-,1,-,-,-,-,1,-,-,1,1,1,1,1,-,-,1,-,-,-,-,1,-,-"
  "-morphology Convolve 3x1:-,1.54,-0.5"
  "+noise Uniform"
  "-scale 20% -scale 500%"
  "-flop"
  "-rotate -90"
  "-dither FloydSteinberg -colors 256"
  "-filter Triangle -resize 4500x3000!"
  "-sample 4500x3000!"
  "-filter Triangle -resize 4500x3000! -background white -gravity center -extent 6000x4000"
  "-sample 4500x3000! -background white -gravity center -extent 6000x4000"
  "-background white -gravity NorthWest -extent 5000x3500"
  "-background white -gravity SouthEast -extent 5000x3500"
  "-background white -gravity center -extent 5000x3500"
)
# The cheapest (invert) runs 50 times within one command: once is less than the reading time varies.
reps=(1 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1)
compared=(1 1 1 1 1 1 0 0 1 1 0 0 0 0 0 0 0 0)
# The checks (largest difference in levels, % of pixels over one level): within our rounding, half a
# level, but grayscale (our weights' sums round apart: measured 1.48 levels, 4.2 % over one).
tolerance=("1.5 5" "0.5 0" "0.5 0" "0.5 0" "0.5 0" "0.5 0" "" "" "0.5 0" "0.5 0")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "Input: $image, $rounds interleaved rounds"
env=(QUILLORA_BENCH_INPUTS="$inputs" QT_QPA_PLATFORM=offscreen)
im_agreement "$exe" "$image" "$tmp" "${env[@]}"
im_rounds "$exe" "$image" "$rounds" "$tmp" "${env[@]}"
im_table "$tmp" "$rounds" command
bench_done
