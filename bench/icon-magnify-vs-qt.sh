#!/usr/bin/env bash
# The icon editor's canvas redraw (MagnifyIcon) of a 128 x 128 icon at zoom 8 (a 1024 x 1024 canvas)
# for each grid style, with the repaint of the canvas widget, on one core, against a bare Qt widget
# that paints the same icon scaled by 8 without smoothing, with and without the same grid lines.
# Medians of five repetitions; the ratio is ours over the bare widget's (below 1: we are faster). The
# icon is made by the benchmark itself (no standard input holds an icon). Checked after the timing:
# the canvas shows the colour of every opaque pixel of the icon at the centre of its cell.
#   bench/icon-magnify-vs-qt.sh [build folder]
# QT_QPA_PLATFORM picks the platform (default offscreen).
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/icon/quillora_icon_benchmark"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build quillora_icon_benchmark)"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} bench_run "${pin[@]}" "$bench" --benchmark_format=json \
  --benchmark_filter='^BM_(MagnifyIcon|BareQtCanvas)/' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true >"$tmp/b.json"

python3 - "$tmp/b.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
t = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        t[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
bare_plain, bare_lines = t["BM_BareQtCanvas/no_grid"], t["BM_BareQtCanvas/lines"]
print(f"{'grid style':18} {'ours ms':>8} {'bare ms':>8} {'ratio':>6}")
for style in ("none", "light_lines", "dark_lines", "dots", "hatch_gray", "hatch_blue", "hatch_turquoise"):
    ours = t[f"BM_MagnifyIcon/{style}"]
    bare = bare_plain if style in ("none", "dots") else bare_lines
    print(f"{style:18} {ours:8.2f} {bare:8.2f} {ours / bare:6.2f}")
PY
echo "(checked after the timing: the canvas shows every opaque pixel's colour at its cell's centre)"
bench_done
