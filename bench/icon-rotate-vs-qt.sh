#!/usr/bin/env bash
# The icon editor's two interactive steps on a 128 x 128 icon, on one core: one step of the "Rotate
# image" preview with antialias and centring (the engine and the drawn 1:1 preview; the preview
# follows the scroll bar's thumb) against QImage::transformed with smoothing composed over grey, and
# the press of the hold-to-view button at zoom 8 (the alpha blend, the planes swapped, the 1024 x 1024
# canvas and its grid) against QPainter blending the icon over grey and drawing it enlarged with the
# same grid lines. Medians of five repetitions; the ratio is ours over Qt's (below 1: we are faster).
# The aim for both steps of ours is well under 8 ms. The icon is made by the benchmark itself.
#   bench/icon-rotate-vs-qt.sh [build folder]
# QT_QPA_PLATFORM picks the platform (default offscreen).
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/icon/quillora_icon_benchmark"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build quillora_icon_benchmark)"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} bench_run "${pin[@]}" "$bench" --benchmark_format=json \
  --benchmark_filter='Rotate|Hold' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true >"$tmp/b.json"

python3 - "$tmp/b.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
t = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        t[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
print(f"{'step':22} {'ours ms':>8} {'Qt ms':>8} {'ratio':>6}")
for name, ours, ref in (("rotate preview step", "BM_RotatePreviewStep", "BM_QtRotateReference"),
                        ("hold-to-view press", "BM_AlphaHoldPress", "BM_QtHoldReference")):
    print(f"{name:22} {t[ours]:8.2f} {t[ref]:8.2f} {t[ours] / t[ref]:6.2f}")
PY
bench_done
