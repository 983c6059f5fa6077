#!/usr/bin/env bash
# The large-screen player at the largest accepted background, 1920 x 1080 (anim-120.gif of
# ../shared/tools/make-bench-inputs scaled up by gifsicle, made once beside it):
#   one player tick with its halftone stretch into a full-screen display      (aim: under 40 ms)
#   one tick of the composition module alone                                   (aim: under 40 ms)
#   against ImageMagick's coalescing of the same file's first 30 frames, per frame, in the same run
#   (ratio printed)
#   500 frames played on the window's timer: the 500th frame shown against the sum of the intervals
#   before it (the drift)
#   bench/gifedit_player_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gifedit/quillora_gifedit_benchmark"
anim="$inputs/anim-120.gif"
big="$inputs/anim-120-1080.gif"
bench_prepare "$bench" quillora_gifedit_benchmark "$anim"
bench_need gifsicle "gifsicle makes the 1920 x 1080 input"
[ -s "$big" ] || gifsicle --no-warnings --resize 1920x1080 "$anim" -o "$big"
export QT_QPA_PLATFORM=offscreen QUILLORA_BENCH_GIF_1080="$big"

ticks=$("$bench" --benchmark_filter='^BM_(PlayerTick|ComposeTick)$' --benchmark_repetitions=${ROUNDS:-5} \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null)
t0=$(now_ms)
convert -limit thread 1 "$big[0-29]" -coalesce null:
t1=$(now_ms)
play=$("$bench" --benchmark_filter='^BM_PlayerPlayback500' --benchmark_format=json 2>/dev/null)
python3 - "$ticks" "$play" "$((t1 - t0))" <<'PY'
import json, sys
ticks = {b["name"]: b for b in json.loads(sys.argv[1])["benchmarks"] if b.get("aggregate_name") == "median"}
im = float(sys.argv[3]) / 30
tick = ticks["BM_PlayerTick_median"]["real_time"]
comp = ticks["BM_ComposeTick_median"]["real_time"]
p = json.loads(sys.argv[2])["benchmarks"][0]
print("anim-120.gif at 1920 x 1080, medians")
print(f"player tick + halftone stretch into {int(ticks['BM_PlayerTick_median']['display_w'])} x "
      f"{int(ticks['BM_PlayerTick_median']['display_h'])}  {tick:7.2f} ms (aim 40)")
print(f"composition tick alone                      {comp:7.2f} ms (aim 40)")
print(f"ImageMagick read + -coalesce, per frame        {im:7.2f} ms   ratio composition / ImageMagick {comp / im:.2f}")
print(f"500th frame shown at {p['frame500_ms']:.0f} ms, intervals before it {p['intervals_ms']:.0f} ms, "
      f"drift {p['late_ms']:.1f} ms")
PY
