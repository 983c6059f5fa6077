#!/usr/bin/env bash
# The icon editor's rewrites of an 8 MB multi-image file (insert and replace of a 32 x 32 image among
# eight PNG images of 1 MB), against reading and writing the same bytes with plain file calls, and a
# full panel of 48 desktop items drawn from an icon theme. Medians of five repetitions on one core;
# the ratio is ours over the plain copy (aim: within 2), the panel's time is absolute (aim: under
# 0.5 s). The files are made by the benchmark itself.
#   bench/icon-fileside.sh [build folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/icon/quillora_icon_benchmark"
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build quillora_icon_benchmark)"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} bench_run "${pin[@]}" "$bench" --benchmark_format=json \
  --benchmark_filter='BM_InsertIntoMultiImageFile|BM_ReplaceInMultiImageFile|BM_PlainFileCopy|BM_IconsListPanelOf48' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true >"$tmp/b.json"

python3 - "$tmp/b.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
t = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        t[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
copy = t["BM_PlainFileCopy"]
print(f"{'operation':28} {'ms':>8} {'ratio':>6}")
for name in ("BM_InsertIntoMultiImageFile", "BM_ReplaceInMultiImageFile"):
    print(f"{name:28} {t[name]:8.2f} {t[name] / copy:6.2f}")
print(f"{'BM_PlainFileCopy':28} {copy:8.2f}")
print(f"{'BM_IconsListPanelOf48':28} {t['BM_IconsListPanelOf48']:8.2f}")
PY
bench_done
