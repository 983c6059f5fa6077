#!/usr/bin/env bash
# The canvas on the standard 6000 x 4000 photo (photo-24mp.bmp of ../shared/tools/make-bench-inputs)
# in a 1600 x 1000 canvas, on one core, against Qt's own scaled drawing of the same visible part
# (QPainter::drawImage of the source rectangle into a view-sized image, no smoothing):
#   one repaint after a scroll step, at zoom 1, 2, 4 and 8
#   one repaint after a zoom change (a relayout), at zoom 1, 2, 4 and 8
#   one drag step of a lifted 2000 x 2000 selection
# Times are the medians of three repetitions. The ratio is ours over Qt's (below 1: we are faster);
# the aim is under 8 ms for each of ours.
#   bench/viewport-vs-qt.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/viewport/quillora_viewport_benchmark"
photo="$inputs/photo-24mp.bmp"
bench_prepare "$bench" quillora_viewport_benchmark "$photo"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=offscreen QUILLORA_BENCH_INPUTS="$inputs" taskset -c 0 "$bench" \
  --benchmark_format=json --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$tmp/b.json"

python3 - "$tmp/b.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
t = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        t[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
print(f"{'operation':44} {'ours ms':>8} {'Qt ms':>7} {'ratio':>6}")
for kind in ("RepaintAfterScrollStep", "RepaintAfterZoomChange"):
    for f in (1, 2, 4, 8):
        ours, qt = t[f"BM_{kind}/{f}"], t[f"BM_QtReferenceScaledDraw/{f}"]
        print(f"{kind + ' zoom ' + str(f):44} {ours:8.2f} {qt:7.2f} {ours / qt:6.2f}")
ours, qt = t["BM_DragStepOfALifted2000Selection"], t["BM_QtReferenceScaledDraw/1"]
print(f"{'DragStepOfALifted2000Selection':44} {ours:8.2f} {qt:7.2f} {ours / qt:6.2f}")
PY
