#!/usr/bin/env bash
# The animated GIF editor window on the standard 120-frame 640 x 480 animation (anim-120.gif of
# ../shared/tools/make-bench-inputs), against the model alone in the same process:
#   opening up to frame 1 and the film strip drawn        against LoadFromGIFFile alone (aim: 1.3)
#   the Save command's palette repair and Save             against Save alone (aim: 2)
#   one playback tick                                      (aim: under 5 ms)
#   500 frames played on the window's timer                the 500th frame shown against the sum of
#                                                          the delays before it (aim: within 50 ms)
# Each case runs ROUNDS times (default 5) in one process and the medians are printed with their
# ratio (above 1: the editor's step takes longer).
#   bench/gifedit_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gifedit/quillora_gifedit_benchmark"
anim="$inputs/anim-120.gif"
rounds=${ROUNDS:-5}
bench_prepare "$bench" quillora_gifedit_benchmark "$anim"
export QT_QPA_PLATFORM=offscreen

# One process for the timed cases, so that loading, opening and saving meet the same memory; each
# case repeated ROUNDS times, the medians taken.
QUILLORA_BENCH_GIF="$anim" bench_run "$bench" --benchmark_filter='^BM_(LoadOnly|OpenToFirstFrame|SaveOnly|SaveWithRepair|PlaybackTick)' \
  --benchmark_repetitions="$rounds" --benchmark_format=json 2>/dev/null >"$inputs/.gifedit_bench.json"
med() {
  python3 - "$inputs/.gifedit_bench.json" "$1" <<'PY'
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("run_type") == "iteration" and b["name"].split("/")[0] == sys.argv[2]]
print("%.2f" % statistics.median(b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]] for b in runs))
PY
}
play=$(QUILLORA_BENCH_GIF="$anim" bench_run "$bench" --benchmark_filter='^BM_Playback500' --benchmark_format=json 2>/dev/null)
python3 - "$(med BM_LoadOnly)" "$(med BM_OpenToFirstFrame)" "$(med BM_SaveOnly)" "$(med BM_SaveWithRepair)" \
  "$(med BM_PlaybackTick)" "$rounds" "$play" <<'PY'
import json, sys
load, open_, save, repair, tick, rounds = map(float, sys.argv[1:7])
p = json.loads(sys.argv[7])["benchmarks"][0]
print(f"anim-120.gif, medians of {int(rounds)} rounds")
print(f"open to frame 1 + film strip {open_:8.1f} ms   LoadFromGIFFile {load:8.1f} ms   ratio {open_ / load:.2f} (aim 1.3)")
print(f"RepairBeforeSave + Save      {repair:8.1f} ms   Save            {save:8.1f} ms   ratio {repair / save:.2f} (aim 2)")
print(f"playback tick                {tick:8.2f} ms (aim 5)")
print(f"500th frame shown at {p['frame500_ms']:.0f} ms, delays before it {p['delays_ms']:.0f} ms, "
      f"late {p['late_ms']:.1f} ms (aim 50); longest tick {p['longest_tick_ms']:.2f} ms")
PY
bench_done
