#!/usr/bin/env bash
# Opening photo-24mp.jpg (6000 x 4000) in a document window against decoding it with libjpeg alone,
# in the same process (src/document/frmQuillora_benchmark.cpp). The open counts the decode, the
# canvas image, the first undo snapshot (a BMP file in the private temporary folder) and the first
# paint; a second row leaves the snapshot out. The ratio is our time over libjpeg's, once for its decode
# alone (into memory made before the timing) and once into a new buffer each time; the aim is 1.5.
# Each case is timed five times (three opens each): the ratios are of the medians, the means (which
# hold the first opens of the process) follow in brackets.
# A last row sets the open against djpeg.
#   bench/document-open-vs-libjpeg.sh [build folder] [inputs folder]
source "$(dirname "$0")/common.sh"
bench="$build/src/document/quillora_document_benchmark"
bench_prepare "$bench" quillora_document_benchmark "$inputs/photo-24mp.jpg"
out=$(QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} QUILLORA_BENCH_JPEG="$inputs/photo-24mp.jpg" \
  QUILLORA_BENCH_INPUTS="$inputs" "$bench" --benchmark_format=csv --benchmark_report_aggregates_only=true \
  --benchmark_filter='^BM_(LibjpegDecode|LibjpegDecodeNewBuffer|DocumentOpen|DocumentOpenWithoutSnapshot)/' \
  2>/dev/null || true)
# ms NAME STATISTIC: the time of a case's median or mean row.
ms() { echo "$out" | grep "^\"$1/.*_$2\"" | cut -d, -f3; }
for ref in BM_LibjpegDecode BM_LibjpegDecodeNewBuffer; do
  echo "against $ref (medians; means in brackets)"
  for b in BM_DocumentOpen BM_DocumentOpenWithoutSnapshot; do
    awk -v n="$b" -v t="$(ms "$b" median)" -v r="$(ms "$ref" median)" -v tm="$(ms "$b" mean)" \
      -v rm="$(ms "$ref" mean)" 'BEGIN { printf "  %-32s %9.1f ms   libjpeg %9.1f ms   ratio %.2f   (%.1f / %.1f ms, %.2f)\n", n, t, r, t / r, tm, rm, tm / rm }'
  done
done
# djpeg decoding the same file (to PPM, discarded), median of three runs, against the open.
if command -v djpeg >/dev/null; then
  runs=()
  for _ in 1 2 3; do
    t0=$(date +%s%N)
    djpeg -outfile /dev/null "$inputs/photo-24mp.jpg"
    runs+=($(( ($(date +%s%N) - t0) / 1000 )))
  done
  dj=$(median "${runs[@]}")
  t=$(ms BM_DocumentOpen median)
  awk -v t="$t" -v d="$dj" 'BEGIN { printf "%-32s %9.1f ms   djpeg   %9.1f ms   ratio %.2f\n", "BM_DocumentOpen", t, d / 1000, t / (d / 1000) }'
fi
