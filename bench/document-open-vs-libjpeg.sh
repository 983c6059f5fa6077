#!/usr/bin/env bash
# Opening photo-24mp.jpg (6000 x 4000) in a document window against decoding it with libjpeg alone,
# in the same process (src/document/frmQuillora_benchmark.cpp). The open counts the decode, the
# canvas image, the first undo snapshot (a BMP file in the private temporary folder) and the first
# paint; a second row leaves the snapshot out. libjpeg decodes into the same kind of memory as the
# open: a 32-bit bitmap of ours (huge pages where the kernel gives them, present only once written),
# once a new one each time (as an open makes a new image) and once one made before the timing (the
# decode alone).
# The fair figures are those on one core: the whole benchmark runs under taskset on core CORE, so
# the open's helper threads (page population, snapshot writing) take their time from the same core
# as its decode. Wall time and processor time (user + system of the whole process, every thread)
# are printed side by side, medians of five times three opens (means in brackets); the ratio is
# ours over libjpeg's (the aim: 1.5). A second table repeats it on every core the process may use,
# where the helper threads run beside the decode. A last row sets the open against djpeg on the
# same core.
#   bench/document-open-vs-libjpeg.sh [build folder] [inputs folder]
# Environment: CPU (default the last core the process may use).
. "$(dirname "$0")/common.sh" "$@"
bench_need taskset "taskset is needed (util-linux)"
bench="$build/src/document/quillora_document_benchmark"
photo=$inputs/photo-24mp.jpg
bench_prepare "$bench" quillora_document_benchmark "$photo"
core=$bench_cpu

# run [taskset -c N]: the four cases' aggregates as CSV.
run() {
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} QUILLORA_BENCH_JPEG="$photo" QUILLORA_BENCH_INPUTS="$inputs" \
    bench_run "$@" "$bench" --benchmark_format=csv --benchmark_report_aggregates_only=true \
    --benchmark_filter='^BM_(LibjpegDecode|LibjpegDecodeNewBitmap|DocumentOpen|DocumentOpenWithoutSnapshot)/' \
    2>/dev/null
}
# table CSV: ours against both references, wall and processor time.
table() {
  python3 - "$1" <<'PY'
import csv, io, sys
rows = {}
for r in csv.reader(io.StringIO(sys.argv[1])):
    if len(r) > 4 and r[0].startswith("BM_"):
        case, stat = r[0].split("/")[0], r[0].rsplit("_", 1)[-1]
        rows[(case, stat)] = (float(r[2]), float(r[3]))
def get(case, stat):
    return rows.get((case, stat), (float("nan"), float("nan")))
for ref in ("BM_LibjpegDecodeNewBitmap", "BM_LibjpegDecode"):
    rw, rc = get(ref, "median")
    mw, mc = get(ref, "mean")
    print(f"  against {ref}: wall {rw:.1f} ms, cpu {rc:.1f} ms (means {mw:.1f} / {mc:.1f})")
    for case in ("BM_DocumentOpen", "BM_DocumentOpenWithoutSnapshot"):
        w, c = get(case, "median")
        aw, ac = get(case, "mean")
        print(f"    {case:31} wall {w:7.1f} ms ratio {w / rw:5.2f} ({aw / mw:4.2f})   "
              f"cpu {c:7.1f} ms ratio {c / rc:5.2f} ({ac / mc:4.2f})")
PY
}

echo "Input: $photo; times in ms, medians of 5 x 3 (ratio of the means in brackets)"
pinned=$(run taskset -c "$core")
echo "on core $core alone (the fair comparison):"
table "$pinned"
echo "on every core this process may use ($(taskset -cp $$ | sed 's/.*: //')):"
table "$(run)"

# djpeg decoding the same file on the same core (to PPM, discarded), median of three runs.
if command -v djpeg >/dev/null; then
  walls=() cpus=()
  for _ in 1 2 3; do
    read -r w c <<<"$(run_ms taskset -c "$core" djpeg -outfile /dev/null "$photo")"
    walls+=("$w") cpus+=("$c")
  done
  python3 - "$pinned" "$(median "${walls[@]}")" "$(median "${cpus[@]}")" <<'PY'
import csv, io, sys
open_ = next((float(r[2]), float(r[3])) for r in csv.reader(io.StringIO(sys.argv[1]))
             if r and r[0].startswith("BM_DocumentOpen/") and r[0].endswith("_median"))
w, c = float(sys.argv[2]), float(sys.argv[3])
print(f"BM_DocumentOpen on core alone against djpeg: wall {open_[0]:.1f} / {w:.1f} ms ratio {open_[0] / w:.2f}   "
      f"cpu {open_[1]:.1f} / {c:.1f} ms ratio {open_[1] / c:.2f}")
PY
fi
bench_done
