#!/usr/bin/env bash
# The animated GIF codec and minimising steps against the reference tools, on the standard 120-frame
# 640 x 480 animation (anim-120.gif of ../shared/tools/make-bench-inputs):
#   reading the whole file from memory (blocks, palettes, LZW decoding)   giflib DGifSlurp
#   writing it again (LZW encoding)                                       giflib EGifSpew
#   the size after the Minimize panel's steps                             gifsicle -O2
#   the size after those steps and the frame-difference rebuild           gifsicle -O2
# The Google Benchmark executable loads giflib at run time, so both sides run in the same process on
# the same bytes. The four timed cases alternate, each run on its own in every one of ROUNDS rounds
# (default 5), and the medians are printed. For times the ratio is giflib's over ours (above 1: we
# are faster); for sizes it is ours over gifsicle's (below 1: we are smaller).
# (BM_WriteGiflib builds giflib's copy of the frames with the timer paused: only EGifSpew is timed.)
#   bench/gif_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gif/quillora_gif_benchmark"
anim="$inputs/anim-120.gif"
rounds=${ROUNDS:-5}

bench_need gifsicle "gifsicle is needed"
bench_prepare "$bench" quillora_gif_benchmark "$anim"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gifsicle -O2 "$anim" -o "$tmp/o2.gif" 2>/dev/null
o2=$(stat -c %s "$tmp/o2.gif")

cases=(BM_ReadOurs BM_ReadGiflib BM_WriteOurs BM_WriteGiflib)
declare -A times
for ((r = 0; r < rounds; r++)); do
  for c in "${cases[@]}"; do
    times[$c]+=" $(ours_ms "$bench" "$c" QUILLORA_BENCH_GIF="$anim" QUILLORA_BENCH_OUT="$tmp/ours.gif")"
  done
done
QUILLORA_BENCH_GIF="$anim" QUILLORA_BENCH_OUT="$tmp/ours.gif" "$bench" --benchmark_filter='^BM_MinimizeSteps' \
  --benchmark_format=json >"$tmp/m.json" 2>/dev/null

med() { # shellcheck disable=SC2086
  median ${times[$1]}; }
python3 - "$tmp/m.json" "$o2" "$(stat -c %s "$anim")" "$(med BM_ReadOurs)" "$(med BM_ReadGiflib)" \
  "$(med BM_WriteOurs)" "$(med BM_WriteGiflib)" "$rounds" <<'PY'
import json, sys
m = next((b for b in json.load(open(sys.argv[1]))["benchmarks"] if b["name"].startswith("BM_MinimizeSteps")), {})
o2, original = int(sys.argv[2]), int(sys.argv[3])
read_ours, read_gif, write_ours, write_gif = (float(v) for v in sys.argv[4:8])
print(f"input: {original:,} bytes, 120 frames of 640 x 480; medians of {sys.argv[8]} alternating rounds")
print(f"{'operation':34} {'ours ms':>9} {'giflib ms':>10} {'ratio':>7}")
for label, a, b in (("read (LZW decode)", read_ours, read_gif), ("write (LZW encode)", write_ours, write_gif)):
    print(f"{label:34} {a:9.1f} {b:10.1f} {b / a if a else float('nan'):7.2f}")
print(f"{'size':34} {'ours':>12} {'gifsicle -O2':>13} {'ratio':>7}")
for label, key in (("Minimize panel steps", "minimized_bytes"), ("  and frame differences", "with_differences_bytes")):
    v = m.get(key)
    if v is None:
        print(f"{label:34} {'-':>12} {o2:13,} {'-':>7}")
    else:
        print(f"{label:34} {int(v):12,} {o2:13,} {v / o2:7.4f}")
PY
