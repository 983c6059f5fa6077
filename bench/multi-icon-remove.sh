#!/usr/bin/env bash
# The multi-image icon file model on a file of 1,000 items (about 30 MB, PNG items among them, made by
# the benchmark itself: no standard input holds an icon file): reading it, and a removal with its
# rewrite through a temporary file and the reading back, against writing the same bytes with
# sys::WriteFileAtomic in the same run, on one core. Then the entry picker's list building over 250,
# 500 and 1,000 items with its complexity fit. Medians of five repetitions; the ratio is the removal
# over the plain atomic write (the aim: within 1.5). Checked after the timing: the file read back
# holds the other 999 items, each as it was, in their order.
#   bench/multi-icon-remove.sh [build folder]
. "$(dirname "$0")/common.sh" "$@"
codecs="$build/src/codecs/quillora_codecs_benchmark"
icon="$build/src/icon/quillora_icon_benchmark"
for b in "$codecs" "$icon"; do
  [ -x "$b" ] || { echo "build $b first (ninja -C $build $(basename "$b"))"; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bench_run "${pin[@]}" "$codecs" --benchmark_filter='BM_MultiIcon_' --benchmark_format=json \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true >"$tmp/m.json"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} bench_run "${pin[@]}" "$icon" --benchmark_filter='BM_Picker_' \
  --benchmark_format=json >"$tmp/p.json"
python3 - "$tmp/m.json" "$tmp/p.json" <<'PY'
import json, sys
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
t = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        t[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
size = next(b["MB"] for b in json.load(open(sys.argv[1]))["benchmarks"] if "MB" in b)
print(f"file: 1,000 items, {size:.1f} MB")
read, remove, ref = t["BM_MultiIcon_Read"], t["BM_MultiIcon_RemoveRewriteReadBack"], t["BM_MultiIcon_ReferenceAtomicWrite"]
print(f"read 1,000 items:                   {read:8.2f} ms")
print(f"remove, rewrite, read back:         {remove:8.2f} ms")
print(f"WriteFileAtomic of the same bytes:  {ref:8.2f} ms")
print(f"ratio removal / atomic write:       {remove / ref:8.2f}")
for b in json.load(open(sys.argv[2]))["benchmarks"]:
    if b["name"].startswith("BM_Picker_FillLists/"):
        print(f"picker lists, {b['name'].split('/')[1]:>5} items:        {b['real_time'] * scale[b['time_unit']]:8.2f} ms")
    elif b["name"].endswith("_BigO"):
        print(f"complexity fit: {b.get('big_o', '')} (coefficient {b.get('real_coefficient', 0):.5f})")
    elif b["name"].endswith("_RMS"):
        print(f"fit error (RMS): {100 * b.get('rms', 0):.0f} %")
PY
echo "(checked after the timing: the file read back holds the other 999 items as they were, in order)"
bench_done
