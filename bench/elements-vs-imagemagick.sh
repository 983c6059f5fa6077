#!/usr/bin/env bash
# The adjust-elements window's per-channel offset at full size against ImageMagick's on the same
# 12-megapixel photo (4000 x 3000, photo-12mp of ../shared/tools/make-bench-inputs), one thread
# each: red +30 %, green -20 %, blue +2 % (offsets 77, -51 and 5 of 255), in ImageMagick
#   convert -channel R -evaluate add 77*257 -channel G -evaluate subtract 51*257
#           -channel B -evaluate add 5*257 +channel     (16-bit channels: 8-bit steps of 257)
# Ours twice: AdjustChannels alone on the photo in memory, and the window's whole Proceed (the
# full-size work copy made, adjusted and copied back over the document's image), from
# src/dialogs/effects/frmQvAdjEle_benchmark.cpp. ImageMagick's time is the operators alone (im_op_ms of
# common.sh: the photo read once into memory, the same command without them subtracted). Medians
# over the rounds; the ratio is ours over theirs (1 or less: we are no slower). Checked after the
# timing: AdjustChannels' result is ImageMagick's (at 16 bits, see im_agreement of common.sh) to
# within half a level, the rounding of the 8-bit channels.
#   bench/elements-vs-imagemagick.sh [build folder [inputs folder]]
# Environment: ROUNDS (default 5); the inputs also come from $QUILLORA_BENCH_INPUTS.
. "$(dirname "$0")/common.sh" "$@"
[ $# -ge 2 ] || inputs=${QUILLORA_BENCH_INPUTS:-$inputs}
rounds=${ROUNDS:-5}
exe="$build/src/dialogs/quillora_dialogs_benchmark"
image="$inputs/photo-12mp.ppm"

bench_need convert "ImageMagick's convert is needed (apt-get install imagemagick)"
bench_prepare "$exe" quillora_dialogs_benchmark "$image"

work=() proceed=() theirs=()
for round in $(seq "$rounds"); do
  work+=("$(ours_ms "$exe" BM_AdjustChannels QUILLORA_BENCH_INPUTS="$inputs")")
  proceed+=("$(ours_ms "$exe" BM_AdjEleProceedOverWork/manual_time QUILLORA_BENCH_INPUTS="$inputs")")
  theirs+=("$(im_op_ms "$image" -channel R -evaluate add $((77 * 257)) -channel G -evaluate subtract \
    $((51 * 257)) -channel B -evaluate add $((5 * 257)) +channel)")
  echo "round $round: AdjustChannels ${work[-1]} ms, Proceed ${proceed[-1]} ms, ImageMagick ${theirs[-1]} ms"
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
names=(AdjustChannels)
tolerance=("0.5 0")
magick_ops=("-channel R -evaluate add $((77 * 257)) -channel G -evaluate subtract $((51 * 257)) -channel B -evaluate add $((5 * 257)) +channel")
im_agreement "$exe" "$image" "$tmp" QUILLORA_BENCH_INPUTS="$inputs"
w=$(median "${work[@]}") p=$(median "${proceed[@]}") t=$(median "${theirs[@]}")
echo "Input: $image, $rounds rounds (medians)"
printf '%-30s %9s %15s %12s\n' "" "ours ms" "ImageMagick ms" "ours/theirs"
awk -v o="$w" -v t="$t" 'BEGIN { printf "%-30s %9.1f %15.0f %12.3f\n", "AdjustChannels", o, t, o / t }'
awk -v o="$p" -v t="$t" 'BEGIN { printf "%-30s %9.1f %15.0f %12.3f\n", "Proceed (copy, adjust, back)", o, t, o / t }'
bench_done
