#!/usr/bin/env bash
# The animated GIF codec and minimising steps against the reference tools, on the standard 120-frame
# 640 x 480 animation (anim-120.gif of ../shared/tools/make-bench-inputs):
#   reading the whole file from memory (blocks, palettes, LZW decoding)   giflib DGifSlurp
#   writing it again (LZW encoding)                                       giflib EGifSpew
#   the size after the Minimize panel's steps                             gifsicle -O2
#   the size after those steps and the frame-difference rebuild           gifsicle -O2
# The Google Benchmark executable loads giflib at run time, so both sides run in the same process on
# the same bytes, pinned to one core (CPU, default the last one). The four timed cases alternate,
# each run on its own in every one of ROUNDS rounds (default 5), and the medians are printed. Every
# ratio is ours / the reference's: for times below 1 we are faster, for sizes below 1 we are smaller.
# (BM_WriteGiflib builds giflib's copy of the frames with the timer paused: only EGifSpew is timed.)
# Checked first: both readers find the same frames; the file we write and the minimised file (with
# the frame differences) show the same pictures as the input, frame by frame as ImageMagick
# composes them over black, and gifsicle -O2's file as well.
#   bench/gif_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gif/quillora_gif_benchmark"
anim="$inputs/anim-120.gif"
rounds=${ROUNDS:-5}

bench_need gifsicle "gifsicle is needed"
bench_need convert "ImageMagick's convert is needed"
bench_prepare "$bench" quillora_gif_benchmark "$anim"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gifsicle -O2 "$anim" -o "$tmp/o2.gif" 2>/dev/null
o2=$(stat -c %s "$tmp/o2.gif")

# shown GIF: the frames as the animation shows them, over black, as one digest.
shown() { convert "$1" -coalesce -background black -alpha remove -alpha off rgb:- | sha256sum | cut -d' ' -f1; }
frames_of() { # the frame count a reading case found
  QUILLORA_BENCH_GIF="$anim" bench_run "${pin[@]}" "$bench" --benchmark_filter="^$1(/|\$)" --benchmark_min_time=0 \
    --benchmark_format=json 2>/dev/null | python3 -c 'import json, sys; print(int(json.load(sys.stdin)["benchmarks"][0]["frames"]))'
}
QUILLORA_BENCH_GIF="$anim" QUILLORA_BENCH_OUT="$tmp/written.gif" bench_run "${pin[@]}" "$bench" \
  --benchmark_filter='^BM_WriteOurs(/|$)' --benchmark_min_time=0 >/dev/null 2>&1
QUILLORA_BENCH_GIF="$anim" QUILLORA_BENCH_OUT="$tmp/minimized.gif" bench_run "${pin[@]}" "$bench" \
  --benchmark_filter='^BM_MinimizeSteps' --benchmark_format=json >"$tmp/m.json" 2>/dev/null
fo=$(frames_of BM_ReadOurs) fg=$(frames_of BM_ReadGiflib)
[ "$fo" = "$fg" ] || { echo "our reader found $fo frames, giflib $fg"; exit 1; }
want=$(shown "$anim")
for f in written minimized; do
  [ "$(shown "$tmp/$f.gif")" = "$want" ] || { echo "the $f file does not show the input's pictures"; exit 1; }
done
[ "$(shown "$tmp/o2.gif")" = "$want" ] || { echo "gifsicle -O2's file does not show the input's pictures"; exit 1; }
echo "checked: $fo frames read by both; the written and the minimised files show the input's pictures"

cases=(BM_ReadOurs BM_ReadGiflib BM_WriteOurs BM_WriteGiflib)
declare -A times
for ((r = 0; r < rounds; r++)); do
  for c in "${cases[@]}"; do
    times[$c]+=" $(ours_ms "$bench" "$c" QUILLORA_BENCH_GIF="$anim")"
  done
done

med() { # shellcheck disable=SC2086
  median ${times[$1]}; }
python3 - "$tmp/m.json" "$o2" "$(stat -c %s "$anim")" "$(med BM_ReadOurs)" "$(med BM_ReadGiflib)" \
  "$(med BM_WriteOurs)" "$(med BM_WriteGiflib)" "$rounds" <<'PY'
import json, sys
m = next((b for b in json.load(open(sys.argv[1]))["benchmarks"] if b["name"].startswith("BM_MinimizeSteps")), {})
o2, original = int(sys.argv[2]), int(sys.argv[3])
read_ours, read_gif, write_ours, write_gif = (float(v) for v in sys.argv[4:8])
print(f"input: {original:,} bytes, 120 frames of 640 x 480; medians of {sys.argv[8]} alternating rounds")
print(f"{'operation':34} {'ours ms':>9} {'giflib ms':>10} {'ours / giflib':>14}")
for label, a, b in (("read (LZW decode)", read_ours, read_gif), ("write (LZW encode)", write_ours, write_gif)):
    print(f"{label:34} {a:9.1f} {b:10.1f} {a / b if b else float('nan'):14.2f}")
print(f"{'size':34} {'ours':>12} {'gifsicle -O2':>13} {'ours / gifsicle':>16}")
for label, key in (("Minimize panel steps", "minimized_bytes"), ("  and frame differences", "with_differences_bytes")):
    v = m.get(key)
    if v is None:
        print(f"{label:34} {'-':>12} {o2:13,} {'-':>16}")
    else:
        print(f"{label:34} {int(v):12,} {o2:13,} {v / o2:16.4f}")
PY
bench_done
