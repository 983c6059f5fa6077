#!/usr/bin/env bash
# Extract All of a 1,000-frame animated cursor (made by the benchmark itself) against writing the
# same 1,000 cursor files from memory in the same run: with plain file calls, and through the atomic
# writer the extraction uses. Also the extraction without the file run (the file read at every
# query), as it was before. Medians of three repetitions on one core (CPU, default the last one); the
# aim: within 2 times writing the same bytes. Checked after the timing: every extracted file is its
# frame's cursor file, byte for byte.
#   bench/ani-extract-all.sh [build folder]
. "$(dirname "$0")/common.sh" "$@"
codecs="$build/src/codecs/quillora_codecs_benchmark"
[ -x "$codecs" ] || { echo "build $codecs first (ninja -C $build quillora_codecs_benchmark)"; exit 1; }
tmp=$(mktemp -d)
# The files on a memory file system when there is one: the disk's traffic is not what is measured.
[ -d /dev/shm ] && [ -w /dev/shm ] && export QUILLORA_BENCH_TMP=${QUILLORA_BENCH_TMP:-/dev/shm}
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=offscreen bench_run "${pin[@]}" "$codecs" --benchmark_filter='BM_AniExtractAll_' \
  --benchmark_format=json --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$tmp/a.json"
python3 - "$tmp/a.json" <<'PY'
import json, sys
scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}
t = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        t[b["run_name"].split("/")[0]] = b["real_time"] * scale[b["time_unit"]]
run, norun = t["BM_AniExtractAll_Run"], t["BM_AniExtractAll_NoRun"]
plain, atomic = t["BM_AniExtractAll_WritePlain"], t["BM_AniExtractAll_WriteAtomic"]
print(f"Extract All, 1,000 frames: {run:8.1f} ms (read once)   {norun:8.1f} ms (read at every query)")
print(f"writing the same bytes:    {plain:8.1f} ms (plain)       {atomic:8.1f} ms (atomic writer)")
print(f"ratio to the plain writes {run / plain:5.2f}, to the atomic writes {run / atomic:5.2f} (aim 2); "
      f"before the run {norun / plain:5.2f} and {norun / atomic:5.2f}")
PY
echo "(checked after the timing: every extracted file is its frame's cursor file, byte for byte)"
bench_done
