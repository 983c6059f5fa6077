#!/usr/bin/env bash
# The superimpose window's operation: a 200 x 150 image painted onto every frame of the standard
# 120-frame animation (anim-120.gif of ../shared/tools/make-bench-inputs) at (20, 20), each frame
# rebuilt with a palette of its own (aim: under 50 ms a frame), against ImageMagick composing the
# same image over the coalesced frames and writing them as a GIF, on one thread. Medians of ROUNDS runs (default 3).
# Checked: our frames lie within a mean difference of 3 levels of the exact composition.
#   bench/gifedit_superimpose_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gifedit/quillora_gifedit_benchmark"
anim="$inputs/anim-120.gif"
rounds=${ROUNDS:-3}
bench_prepare "$bench" quillora_gifedit_benchmark "$anim"
bench_need convert "ImageMagick is needed (apt-get install imagemagick)"
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
overlay="$work/overlay.gif"
convert -size 200x150 gradient:orange-navy -fill white -draw "circle 100,75 100,30" "$overlay"

frames=$(QUILLORA_BENCH_GIF="$anim" QUILLORA_BENCH_OVERLAY="$overlay" bench_run "$bench" \
  --benchmark_filter='^BM_SuperimposeOnFrames' --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
print(int(b["frames"]))')
ours=()
# The first timed run also keeps its result, for the check.
out=("QUILLORA_BENCH_OUT=$work/ours.gif")
for ((r = 0; r < rounds; r++)); do
  ours+=("$(ours_ms "$bench" BM_SuperimposeOnFrames/iterations:1 QUILLORA_BENCH_GIF="$anim" \
    QUILLORA_BENCH_OVERLAY="$overlay" "${out[@]}")")
  out=()
done
ref=()
for ((r = 0; r < rounds; r++)); do
  t0=$(now_ms)
  convert -limit thread 1 "$anim" -coalesce null: "$overlay" -geometry +20+20 -layers composite "$work/ref.gif"
  ref+=($(( $(now_ms) - t0 )))
done
o=$(median "${ours[@]}")
m=$(median "${ref[@]}")
python3 - "$o" "$m" "$frames" "$rounds" <<'PY'
import sys
o, m, n, rounds = map(float, sys.argv[1:])
print(f"anim-120.gif ({int(n)} frames), 200 x 150 image at (20, 20), medians of {int(rounds)} rounds")
print(f"superimpose  {o:8.1f} ms ({o / n:5.1f} ms a frame, aim under 50)")
print(f"ImageMagick -coalesce -layers composite, GIF written  {m:8.1f} ms   ratio {o / m:.2f}")
PY
# Checked: our frames against the exact composition (ImageMagick's, kept at full colour), within a
# mean difference of 3 levels a frame; ImageMagick's GIF is measured against it the same way.
convert "$anim" -coalesce null: "$overlay" -geometry +20+20 -layers composite "$work/exact.miff"
echo "ImageMagick's GIF against the exact composition: $(frames_diff "$work/ref.gif" "$work/exact.miff") (frames, worst and average mean difference)"
bench_frames_agree "$work/ours.gif" 3 "our frames against the exact composition" "$work/exact.miff"
bench_done
