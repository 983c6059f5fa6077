#!/usr/bin/env bash
# The icon editor's colour reduction preview of a 128 x 128 icon to black and white (each of the four
# dithers: Stucki, Floyd-Steinberg, Burke, ordered) against Qt's conversion of the same icon to mono
# with error diffusion, on one core (taskset), in ROUNDS interleaved rounds (default 5), medians. The
# ratio is ours over Qt's (aim: 2). The icon is made by the benchmark itself.
#   bench/icon-reduce-vs-qt.sh [build folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/icon/quillora_icon_benchmark"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build quillora_icon_benchmark)"; exit 1; }
core=${BENCH_CORE:-0}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for round in $(seq "${ROUNDS:-5}"); do
  taskset -c "$core" "$bench" --benchmark_filter='^BM_QtReduceReference/1$' --benchmark_format=json \
    >"$tmp/qt-a-$round.json"
  taskset -c "$core" "$bench" --benchmark_filter='^BM_ReducePreview/[2-5]$' --benchmark_format=json \
    >"$tmp/ours-$round.json"
  taskset -c "$core" "$bench" --benchmark_filter='^BM_QtReduceReference/1$' --benchmark_format=json \
    >"$tmp/qt-b-$round.json"
done
python3 - "$tmp" "${ROUNDS:-5}" "$(uptime | sed 's/.*load average: //')" <<'PY'
import json, statistics, sys
tmp, rounds, load = sys.argv[1], int(sys.argv[2]), sys.argv[3]
unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
t = {}
for r in range(1, rounds + 1):
    for f in ("qt-a", "ours", "qt-b"):
        for b in json.load(open(f"{tmp}/{f}-{r}.json"))["benchmarks"]:
            t.setdefault(b["name"], []).append(b["real_time"] * unit[b["time_unit"]])
qt = statistics.median(t["BM_QtReduceReference/1"])
print(f"128 x 128 icon to black and white, medians of {rounds} rounds; load average {load}")
print(f"Qt mono conversion with diffusion   {qt:8.1f} us")
for k, name in ((2, "Stucki"), (3, "Floyd-Steinberg"), (4, "Burke"), (5, "ordered")):
    o = statistics.median(t[f"BM_ReducePreview/{k}"])
    print(f"preview, {name:16}           {o:8.1f} us   ratio ours / Qt {o / qt:5.2f} (aim 2)")
PY
