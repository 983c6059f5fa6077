#!/usr/bin/env bash
# The animated GIF codec and minimising steps against the reference tools, on the standard 120-frame
# 640 x 480 animation (anim-120.gif of ../shared/tools/make-bench-inputs):
#   reading the whole file from memory (blocks, palettes, LZW decoding)   giflib DGifSlurp
#   writing it again (LZW encoding)                                       giflib EGifSpew
#   the size after the Minimize panel's steps                             gifsicle -O2
#   the size after those steps and the frame-difference rebuild           gifsicle -O2
# Times are the medians of three repetitions of the Google Benchmark executable, giflib loaded by it
# at run time, so both sides run in the same process on the same bytes. For times the ratio is
# giflib's over ours (above 1: we are faster); for sizes it is ours over gifsicle's (below 1: we
# are smaller).
#   bench/gif_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gif/quillora_gif_benchmark"
anim="$inputs/anim-120.gif"

bench_need gifsicle "gifsicle is needed"
bench_prepare "$bench" quillora_gif_benchmark "$anim"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gifsicle -O2 "$anim" -o "$tmp/o2.gif" 2>/dev/null
o2=$(stat -c %s "$tmp/o2.gif")

QUILLORA_BENCH_GIF="$anim" QUILLORA_BENCH_OUT="$tmp/ours.gif" "$bench" \
  --benchmark_format=json --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$tmp/b.json"

python3 - "$tmp/b.json" "$o2" "$(stat -c %s "$anim")" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
o2, original = int(sys.argv[2]), int(sys.argv[3])
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
times, counters = {}, {}
for b in data["benchmarks"]:
    name = b["run_name"].split("/")[0]
    if b.get("aggregate_name") == "median":
        times[name] = b["real_time"] * scale[b["time_unit"]]
        counters[name] = b
print(f"input: {original:,} bytes, 120 frames of 640 x 480")
print(f"{'operation':34} {'ours ms':>9} {'giflib ms':>10} {'ratio':>7}")
for label, ours, ref in (("read (LZW decode)", "BM_ReadOurs", "BM_ReadGiflib"),
                         ("write (LZW encode)", "BM_WriteOurs", "BM_WriteGiflib")):
    a, b = times.get(ours), times.get(ref)
    if a is None or b is None:
        print(f"{label:34} {'-':>9} {'-':>10} {'-':>7}")
    else:
        print(f"{label:34} {a:9.1f} {b:10.1f} {b / a:7.2f}")
m = counters.get("BM_MinimizeSteps", {})
print(f"{'size':34} {'ours':>12} {'gifsicle -O2':>13} {'ratio':>7}")
for label, key in (("Minimize panel steps", "minimized_bytes"),
                   ("  and frame differences", "with_differences_bytes")):
    v = m.get(key)
    if v is None:
        print(f"{label:34} {'-':>12} {o2:13,} {'-':>7}")
    else:
        print(f"{label:34} {int(v):12,} {o2:13,} {v / o2:7.4f}")
PY
