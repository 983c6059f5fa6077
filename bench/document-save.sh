#!/usr/bin/env bash
# The document's undo push and restore of a 4000 x 3000 image against plain writes and reads of the
# same bytes in the same folder, and its JPEG (quality 85) and PNG saves of the 24-megapixel photo
# against libjpeg and libpng at the same settings (in the same benchmark program), plus cjpeg
# -quality 85 on the same photo. Prints each ratio (ours over the reference; 1 or less is no slower).
# On one core (CPU, default the last one). Checked after the timing: the restored image is the pushed
# one, and libjpeg and libpng read the photo back from our files.
#   bench/document-save.sh [build folder [inputs folder]]
. "$(dirname "$0")/common.sh" "$@"
[ $# -ge 2 ] || inputs=${QUILLORA_BENCH_INPUTS:-$inputs}
bench="$build/src/document/quillora_document_benchmark"
bench_prepare "$bench" quillora_document_benchmark "$inputs/photo-24mp.bmp"
# JSON, since the CSV writer stops at the first case with a counter the earlier ones lack.
filter=${QUILLORA_BENCH_FILTER:-'^BM_(UndoPush|PlainWrite|UndoRestore|PlainRead|SaveJPEG85|LibjpegQ85|SavePNG|LibpngDefault)/'}
out=$(QUILLORA_BENCH_INPUTS="$inputs" bench_run "${pin[@]}" "$bench" --benchmark_repetitions=${QUILLORA_BENCH_REPS:-3} --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_filter="$filter" 2>/dev/null | python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
        print(b["run_name"].split("/")[0], "%.2f" % (b["real_time"] * scale))')
val() { echo "$out" | awk -v n="BM_$1" '$1 == n { print $2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo "undo push     $(val UndoPush) ms  plain write $(val PlainWrite) ms  ratio $(ratio "$(val UndoPush)" "$(val PlainWrite)")"
echo "undo restore  $(val UndoRestore) ms  plain read $(val PlainRead) ms  ratio $(ratio "$(val UndoRestore)" "$(val PlainRead)")"
echo "JPEG q85      $(val SaveJPEG85) ms  libjpeg $(val LibjpegQ85) ms  ratio $(ratio "$(val SaveJPEG85)" "$(val LibjpegQ85)")"
if command -v cjpeg >/dev/null; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  start=$(date +%s.%N); "${pin[@]}" cjpeg -quality 85 "$inputs/photo-24mp.ppm" >"$tmp/cjpeg.jpg"; end=$(date +%s.%N)
  echo "cjpeg q85     $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", (e - s) * 1000 }') ms  $(stat -c %s "$tmp/cjpeg.jpg") bytes"
fi
echo "(checked after the timing: the restored image is the pushed one; libjpeg and libpng read the photo back from our JPEG and PNG files)"
echo "PNG           $(val SavePNG) ms  libpng $(val LibpngDefault) ms  ratio $(ratio "$(val SavePNG)" "$(val LibpngDefault)")"
bench_done
