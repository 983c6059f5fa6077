#!/usr/bin/env bash
# The icon image scan of any file over 100 MB of random bytes and 100 MB packed with icon headers
# every 16 bytes (made by the benchmark itself), against reading the same file whole in the same run,
# on one core. Medians of five repetitions; the aims: within 2 times the read for random bytes and
# 4 times for the packed file. Checked after the timing: every image the scan reports lies at a
# header inside the file, and the packed file (every candidate holding inner headers) gives none.
#   bench/icon-scan-vs-read.sh [build folder]
. "$(dirname "$0")/common.sh" "$@"
codecs="$build/src/codecs/quillora_codecs_benchmark"
[ -x "$codecs" ] || { echo "build $codecs first (ninja -C $build quillora_codecs_benchmark)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bench_run "${pin[@]}" "$codecs" --benchmark_filter='BM_IconScan_' --benchmark_format=json \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true >"$tmp/s.json"
python3 - "$tmp/s.json" <<'PY'
import json, sys
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
t = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        t[b["run_name"].split("/")[0]] = b["real_time"] * scale[b["time_unit"]]
for kind in ("Random", "Packed"):
    r, s = t[f"BM_IconScan_Read{kind}"], t[f"BM_IconScan_Scan{kind}"]
    print(f"{kind.lower():6}: read {r:8.1f} ms   scan {s:8.1f} ms   ratio {s / r:5.2f}")
PY
echo "(checked after the timing: the images found lie at headers inside the file; the packed file gives none)"
bench_done
