#!/usr/bin/env bash
# The canvas on the standard 6000 x 4000 photo (photo-24mp.bmp of ../shared/tools/make-bench-inputs)
# in a 1600 x 1000 canvas on a shown window, on one core, against a bare Qt widget of picDisp's size
# that paints the same visible part in its paintEvent (QPainter::drawImage of the source rectangle
# scaled by the factor, no smoothing):
#   a scroll step at zoom 1, 2, 4 and 8 (against the bare widget's scroll step at the same factor)
#   a zoom change (a relayout) to zoom 1, 2, 4 and 8 (against the same)
#   one drag step of a lifted 2000 x 2000 selection (against the bare widget at zoom 1)
# Each time runs from the call until picDisp's paintEvent has returned, the event loop running in
# between; "update" is the time until the whole update of the window was done (the scroll bars,
# which paint after picDisp, and the flush). Medians of five repetitions. The ratio is ours over
# the bare widget's (below 1: we are faster). Under a window manager (xcb) the two windows lie at the
# same place: each benchmark raises its own window over the other before its rounds, so that neither
# paints under a covering window.
#   bench/viewport-vs-qt.sh [build folder] [inputs folder]
# QT_QPA_PLATFORM picks the platform (default offscreen; xcb with DISPLAY set, e.g. under xvfb-run);
# CPU the core it runs on (default the last one).
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/viewport/quillora_viewport_benchmark"
photo="$inputs/photo-24mp.bmp"
bench_prepare "$bench" quillora_viewport_benchmark "$photo"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} QUILLORA_BENCH_INPUTS="$inputs" bench_run "${pin[@]}" "$bench" \
  --benchmark_filter='ScrollStep|ZoomChange|DragStep' --benchmark_format=json --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true >"$tmp/b.json"

python3 - "$tmp/b.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
t, u = {}, {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        name = b["run_name"].replace("/manual_time", "")
        t[name] = b["real_time"] * scale[b["time_unit"]]
        u[name] = b.get("update_ms", 0.0)
print(f"{'operation':34} {'ours ms':>8} {'bare ms':>8} {'ratio':>6} {'update ours':>12} {'bare':>6} {'ratio':>6}")
def row(label, ours, bare):
    print(f"{label:34} {t[ours]:8.2f} {t[bare]:8.2f} {t[ours] / t[bare]:6.2f} "
          f"{u[ours]:12.2f} {u[bare]:6.2f} {u[ours] / u[bare]:6.2f}")
for f in (1, 2, 4, 8):
    row(f"ScrollStep zoom {f}", f"BM_RepaintAfterScrollStep/{f}", f"BM_BareWidgetScrollStep/{f}")
for f in (1, 2, 4, 8):
    row(f"ZoomChange zoom {f}", f"BM_RepaintAfterZoomChange/{f}", f"BM_BareWidgetScrollStep/{f}")
row("DragStepOfALifted2000Selection", "BM_DragStepOfALifted2000Selection", "BM_BareWidgetScrollStep/1")
PY
bench_done
