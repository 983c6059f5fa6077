#!/usr/bin/env bash
# The large-screen player at the largest accepted background, 1920 x 1080 (anim-120.gif of
# ../shared/tools/make-bench-inputs scaled up by gifsicle, made once beside it), on one core
# (taskset), in ROUNDS interleaved rounds (default 5) of ours and the references, medians:
#   one player tick with its halftone stretch into a full-screen display      (aim: under 16 ms)
#   the halftone stretch alone against Qt's smooth scale of the same sizes     (aim: ratio under 2)
#   a 400 x 300 frame enlarged to 1920 x 1080, ours (32 and 24 bits) and Qt's
#   one tick of the composition module alone against ImageMagick's coalescing of the file's first
#   30 frames per frame, its reading of them left out (the time of the same command without
#   -coalesce subtracted), on one thread
#   500 frames played on the window's timer: the 500th frame shown against the sum of the intervals
#   before it (the drift)
# The load (uptime) is printed with the figures; callgrind counts are the steadier measure on a
# loaded machine.
#   bench/gifedit_player_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gifedit/quillora_gifedit_benchmark"
anim="$inputs/anim-120.gif"
big="$inputs/anim-120-1080.gif"
core=$bench_cpu
bench_prepare "$bench" quillora_gifedit_benchmark "$anim"
bench_need gifsicle "gifsicle makes the 1920 x 1080 input"
im=$(im_real)
[ -n "$im" ] || { echo "ImageMagick (magick or convert-im6.q16) is needed"; exit 1; }
[ -s "$big" ] || gifsicle --no-warnings --resize 1920x1080 "$anim" -o "$big"
export QT_QPA_PLATFORM=offscreen QUILLORA_BENCH_GIF_1080="$big"
echo "ImageMagick: $(command -v "$im") ($("$im" -version | head -1)), -limit thread 1; ours on core $core"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for round in $(seq "${ROUNDS:-5}"); do
  bench_run "${pin[@]}" "$bench" \
    --benchmark_filter='^BM_(PlayerTick|ComposeTick|StretchToDisplay|QtSmoothScale|StretchUp/.*|QtSmoothScaleUp)$' \
    --benchmark_format=json >"$tmp/ours-$round.json" 2>/dev/null
  s=$(now_ms)
  taskset -c "$core" "$im" -limit thread 1 "$big[0-29]" null:
  r=$(now_ms)
  taskset -c "$core" "$im" -limit thread 1 "$big[0-29]" -coalesce null:
  e=$(now_ms)
  echo "$((r - s)) $((e - r))" >"$tmp/im-$round.txt"
done
load=$(uptime | sed 's/.*load average: //')
play=$(bench_run "${pin[@]}" "$bench" --benchmark_filter='^BM_PlayerPlayback500' --benchmark_format=json 2>/dev/null)
python3 - "$tmp" "${ROUNDS:-5}" "$play" "$load" <<'PY'
import json, statistics, sys
tmp, rounds, play, load = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
t, counters = {}, {}
for r in range(1, rounds + 1):
    for b in json.load(open(f"{tmp}/ours-{r}.json"))["benchmarks"]:
        t.setdefault(b["name"], []).append(b["real_time"] * unit[b["time_unit"]])
        counters[b["name"]] = b
im = []
for r in range(1, rounds + 1):
    read, both = (int(v) for v in open(f"{tmp}/im-{r}.txt").read().split())
    im.append(max(both - read, 1) / 30)
m = {k: statistics.median(v) for k, v in t.items()}
imc = statistics.median(im)
d = counters["BM_StretchToDisplay"]
print(f"anim-120.gif at 1920 x 1080, medians of {rounds} rounds; load average {load}")
print(f"player tick + halftone stretch into {int(d['display_w'])} x {int(d['display_h'])}  "
      f"{m['BM_PlayerTick']:7.2f} ms (aim 16)")
print(f"halftone stretch alone                         {m['BM_StretchToDisplay']:7.2f} ms")
print(f"Qt smooth scale of the same sizes              {m['BM_QtSmoothScale']:7.2f} ms   "
      f"ratio ours / Qt {m['BM_StretchToDisplay'] / m['BM_QtSmoothScale']:.2f} (aim 2)")
print(f"400 x 300 -> 1920 x 1080: ours 32-bit {m['BM_StretchUp/32']:.2f} ms, 24-bit {m['BM_StretchUp/24']:.2f} ms, "
      f"Qt smooth {m['BM_QtSmoothScaleUp']:.2f} ms")
print(f"composition tick alone                         {m['BM_ComposeTick']:7.2f} ms")
print(f"ImageMagick -coalesce alone, per frame         {imc:7.2f} ms   "
      f"ratio composition / ImageMagick {m['BM_ComposeTick'] / imc:.2f}")
p = json.loads(play)["benchmarks"][0]
print(f"500th frame shown at {p['frame500_ms']:.0f} ms, intervals before it {p['intervals_ms']:.0f} ms, "
      f"drift {p['late_ms']:.1f} ms")
PY
bench_done
