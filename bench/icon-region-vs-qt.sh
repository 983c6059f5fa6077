#!/usr/bin/env bash
# The icon editor's region drag and largest paste, on one core: one accepted step of a region drag
# on a 128 x 128 icon at zoom 8 with a hatch grid (placing, ComposeIcon, MagnifyIcon, the marquee
# frame and the repaint of the canvas widget) against a bare Qt widget that paints the same icon
# scaled by 8 with grid lines; and Paste Transparent (per Screen Color) of a 2000 x 1500 picture,
# whole, against Qt making the same key colour transparent (createMaskFromColor and the alpha
# channel). Medians of five repetitions; the ratio is ours over the reference's (below 1: faster).
# The pictures are made by the benchmark itself (no standard input holds an icon). Checked after
# the timing: the canvas shows the region where the last step left it and the icon beside it as it
# was (the centre of every opaque pixel's cell), and the pasted picture came in whole.
#   bench/icon-region-vs-qt.sh [build folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/icon/quillora_icon_benchmark"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build quillora_icon_benchmark)"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} bench_run "${pin[@]}" "$bench" --benchmark_format=json \
  --benchmark_filter='RegionDrag|BareQtCanvasWith|PasteTransparent|QtKeyColour' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true >"$tmp/b.json"

python3 - "$tmp/b.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
t = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        t[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
print(f"{'step':28} {'ours ms':>8} {'ref ms':>8} {'ratio':>6}")
for name, ours, ref in (("region drag step", "BM_RegionDragStep", "BM_BareQtCanvasWithLines"),
                        ("paste 2000x1500 transparent", "BM_PasteTransparentLargest", "BM_QtKeyColourTransparent")):
    print(f"{name:28} {t[ours]:8.2f} {t[ref]:8.2f} {t[ours] / t[ref]:6.2f}")
PY
echo "(checked after the timing: the canvas shows the moved region and the icon beside it; the paste came in whole)"
bench_done
