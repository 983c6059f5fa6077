#!/usr/bin/env bash
# The icon editor's colour reduction preview of a 128 x 128 icon to black and white (each of the four
# dithers: Stucki, Floyd-Steinberg, Burke, ordered) against Qt's conversion of the same icon to mono:
# the three error diffusions against Qt's error diffusion (Qt::DiffuseDither), the ordered dither
# against Qt's ordered dither (Qt::OrderedDither | Qt::MonoOnly). On one core (taskset), in ROUNDS
# interleaved rounds (default 5), medians. The ratio is ours over Qt's (aim: 2). The icon is made by
# the benchmark itself. Each preview's result is checked by the benchmark after its timing: over the
# disc the same black and white pixels as the core's dither (clsPalDither, weight 15) of a copy of
# the editor's colour plane, and black under the mask; the mean grey over the disc of the icon, ours
# and Qt's are printed beside it (the error diffusions of ours drop part of the error by design).
#   bench/icon-reduce-vs-qt.sh [build folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/icon/quillora_icon_benchmark"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build quillora_icon_benchmark)"; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for round in $(seq "${ROUNDS:-5}"); do
  bench_run "${pin[@]}" "$bench" --benchmark_filter='^BM_QtReduceReference/[12]$' --benchmark_format=json \
    >"$tmp/qt-a-$round.json"
  bench_run "${pin[@]}" "$bench" --benchmark_filter='^BM_ReducePreview/[2-5]$' --benchmark_format=json \
    >"$tmp/ours-$round.json"
  bench_run "${pin[@]}" "$bench" --benchmark_filter='^BM_QtReduceReference/[12]$' --benchmark_format=json \
    >"$tmp/qt-b-$round.json"
done
python3 - "$tmp" "${ROUNDS:-5}" "$(uptime | sed 's/.*load average: //')" <<'PY'
import json, statistics, sys
tmp, rounds, load = sys.argv[1], int(sys.argv[2]), sys.argv[3]
unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
t, grey = {}, {}
for r in range(1, rounds + 1):
    for f in ("qt-a", "ours", "qt-b"):
        for b in json.load(open(f"{tmp}/{f}-{r}.json"))["benchmarks"]:
            t.setdefault(b["name"], []).append(b["real_time"] * unit[b["time_unit"]])
            if "mean_grey_ours" in b:
                grey[b["name"]] = (b["mean_grey_icon"], b["mean_grey_ours"], b["mean_grey_qt"])
qt = {1: statistics.median(t["BM_QtReduceReference/1"]), 2: statistics.median(t["BM_QtReduceReference/2"])}
print(f"128 x 128 icon to black and white, medians of {rounds} rounds; load average {load}")
print(f"Qt mono conversion, error diffusion (Qt::DiffuseDither)             {qt[1]:8.1f} us")
print(f"Qt mono conversion, ordered dither (Qt::OrderedDither|Qt::MonoOnly) {qt[2]:8.1f} us")
for k, name, ref in ((2, "Stucki", 1), (3, "Floyd-Steinberg", 1), (4, "Burke", 1), (5, "ordered", 2)):
    o = statistics.median(t[f"BM_ReducePreview/{k}"])
    against = "Qt's ordered dither" if ref == 2 else "Qt's error diffusion"
    print(f"preview, {name:16} {o:8.1f} us   ratio ours / {against:20} {o / qt[ref]:5.2f} (aim 2)")
    g = grey[f"BM_ReducePreview/{k}"]
    print(f"  checked: the core's dither over the disc, black under the mask; mean grey there: icon {g[0]:.1f}, "
          f"ours {g[1]:.1f}, Qt {g[2]:.1f}")
PY
bench_done
