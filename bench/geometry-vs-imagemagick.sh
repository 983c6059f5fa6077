#!/usr/bin/env bash
# The shape windows' transforms at full size against ImageMagick's on the same 12-megapixel photo
# (4000 x 3000, photo-12mp of ../shared/tools/make-bench-inputs), one thread each:
#   slant, "Slant right downward" at 15 % by the strip path (columns moved down by up to 450 rows)
#     against  -virtual-pixel white +distort AffineProjection 1,0.1125,0,1,0,0   (4000 x 3450);
#   perspective, "Right side" at 15 %, size factor 3 (2920 x 3000) against
#     -distort Perspective with the same four corners and a 2920 x 3000 viewport;
#   bevel, type 1, width 30, factor 5 against  -raise 30x30.
# Ours is the window's Preview (the transform, the working copy replaced and the fitted preview),
# from src/dialogs/geometry/GeometryDialogs_benchmark.cpp; ImageMagick's time is the operators alone (im_op_ms
# of common.sh). Medians over the rounds; the ratio is ours over theirs (1 or less: no slower).
# Checked after the timing: the bevel against ImageMagick's (see below); the other two print their
# agreement.
#   bench/geometry-vs-imagemagick.sh [build folder [inputs folder]]
# Environment: ROUNDS (default 5); the inputs also come from $QUILLORA_BENCH_INPUTS.
. "$(dirname "$0")/common.sh" "$@"
[ $# -ge 2 ] || inputs=${QUILLORA_BENCH_INPUTS:-$inputs}
rounds=${ROUNDS:-5}
exe="$build/src/dialogs/quillora_dialogs_benchmark"
image="$inputs/photo-12mp.ppm"

bench_need convert "ImageMagick's convert is needed (apt-get install imagemagick)"
bench_prepare "$exe" quillora_dialogs_benchmark "$image"

slant=() persp=() bevel=() im_slant=() im_persp=() im_bevel=()
for round in $(seq "$rounds"); do
  slant+=("$(ours_ms "$exe" BM_SlantStripPreview QUILLORA_BENCH_INPUTS="$inputs")")
  persp+=("$(ours_ms "$exe" BM_PerspectivePreview QUILLORA_BENCH_INPUTS="$inputs")")
  bevel+=("$(ours_ms "$exe" BM_BevelPreview QUILLORA_BENCH_INPUTS="$inputs")")
  im_slant+=("$(im_op_ms "$image" -virtual-pixel white +distort AffineProjection 1,0.1125,0,1,0,0)")
  im_persp+=("$(im_op_ms "$image" -virtual-pixel white -define distort:viewport=2920x3000+0+0 \
    -distort Perspective '0,0 0,0  0,2999 0,2999  3999,0 2919,450  3999,2999 2919,2549')")
  im_bevel+=("$(im_op_ms "$image" -raise 30x30)")
  echo "round $round: slant ${slant[-1]} / ${im_slant[-1]} ms, perspective ${persp[-1]} / ${im_persp[-1]} ms," \
    "bevel ${bevel[-1]} / ${im_bevel[-1]} ms"
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
names=(SlantStripPreview PerspectivePreview BevelPreview)
magick_ops=("-virtual-pixel white +distort AffineProjection 1,0.1125,0,1,0,0"
  "-virtual-pixel white -define distort:viewport=2920x3000+0+0 -distort Perspective 0,0,0,0,0,2999,0,2999,3999,0,2919,450,3999,2999,2919,2549"
  "-raise 30x30")
# Checked: the bevel is ImageMagick's -raise inside its border of 30 pixels (3.5 % of the picture,
# where the shading differs; measured 3.2 % of the pixels over one level). The strip slant and the
# perspective place whole pixels where ImageMagick interpolates (measured: 83 and 85 % of the pixels
# over one level): their agreement is printed, not checked.
tolerance=("" "" "255 3.5")
im_agreement "$exe" "$image" "$tmp" QUILLORA_BENCH_INPUTS="$inputs"
awk '$1 != "BevelPreview" { printf "agreement of %s with ImageMagick: largest difference %s levels, %s %% of pixels over one level (not checked)\n", $1, $2, $3 }' "$tmp/agree.txt"
echo "Input: $image, $rounds rounds (medians)"
printf '%-34s %9s %15s %12s\n' "" "ours ms" "ImageMagick ms" "ours/theirs"
row() { awk -v n="$1" -v o="$2" -v t="$3" 'BEGIN { printf "%-34s %9.1f %15.0f %12.3f\n", n, o, t, (t > 0 ? o / t : 0) }'; }
row "slant by strips (15 %)" "$(median "${slant[@]}")" "$(median "${im_slant[@]}")"
row "perspective (15 %, factor 3)" "$(median "${persp[@]}")" "$(median "${im_persp[@]}")"
row "bevel (width 30)" "$(median "${bevel[@]}")" "$(median "${im_bevel[@]}")"
bench_done
