#!/usr/bin/env bash
# A progressive JPEG of many scans (the found file of 5,000 scans over 4000 x 4000, or FILE): the
# graphics layer's codec, which refuses it once the scan past its bound begins
# (src/codecs/clsJPG_benchmark.cpp, BM_JpegManyScans_VsLibjpeg, which also times libjpeg reading
# every scan in the same process), against djpeg reading every scan and djpeg -maxscans at our
# bound, each the median of ROUNDS runs (default 3) on one core (CPU, default the last one).
# Checked: our codec refuses the file (the benchmark reports an error otherwise) and djpeg
# -maxscans stops it too.
#   bench/jpeg-scans-vs-djpeg.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/codecs/quillora_codecs_benchmark"
rounds=${ROUNDS:-3}
file=${FILE:-$root/../shared/testdata/found/jpeg-progressive-5000-scans.jpg}
file=$(cd "$(dirname "$file")" && pwd)/$(basename "$file")
bound=$(sed -n 's/.*kMaxJpegScans = \([0-9]*\);.*/\1/p' "$root/src/platform/gdiplus/Jpeg.h")
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build quillora_codecs_benchmark)"; exit 1; }
command -v djpeg >/dev/null || { echo "djpeg (libjpeg-turbo-progs) is needed"; exit 1; }
[ -s "$file" ] || { echo "no file $file"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ms() { # ms COMMAND...: the wall time of one run in milliseconds
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
"${pin[@]}" djpeg -maxscans "$bound" "$file" >/dev/null 2>&1 && { bench_fail "djpeg -maxscans $bound read the file"; }
for r in $(seq "$rounds"); do
  bench_run env QUILLORA_BENCH_JPEG_SCANS="$file" "${pin[@]}" "$bench" \
    --benchmark_filter='^BM_JpegManyScans_VsLibjpeg' --benchmark_out="$tmp/r$r.json" \
    --benchmark_out_format=json >"$tmp/r$r.txt" 2>/dev/null
  python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]; print(b["real_time"], b["libjpeg_all_scans_ms"])' \
    "$tmp/r$r.json" >>"$tmp/ours"
  ms "${pin[@]}" djpeg "$file" >>"$tmp/djpeg"
  ms "${pin[@]}" djpeg -maxscans "$bound" "$file" >>"$tmp/djpeg-max"
done
ours=$(cut -d' ' -f1 "$tmp/ours" | median)
inproc=$(cut -d' ' -f2 "$tmp/ours" | median)
djpeg=$(median <"$tmp/djpeg")
djmax=$(median <"$tmp/djpeg-max")
grep -m1 '^JPEG of' "$tmp/r1.txt" || true
echo "$(basename "$file"), core $bench_cpu, medians of $rounds rounds:"
awk -v o="$ours" -v i="$inproc" -v d="$djpeg" -v m="$djmax" -v b="$bound" 'BEGIN {
  printf "  ours (refused past scan %d)       %8.0f ms\n", b, o
  printf "  libjpeg, every scan (in process) %8.0f ms   ours / libjpeg %.3f\n", i, o / i
  printf "  djpeg, every scan                %8.0f ms   ours / djpeg   %.3f\n", d, o / d
  printf "  djpeg -maxscans %d              %8.0f ms   ours / djpeg -maxscans %.2f\n", b, m, o / m
}'
bench_done
