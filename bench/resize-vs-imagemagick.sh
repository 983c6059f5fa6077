#!/usr/bin/env bash
# Reduces the 24-megapixel benchmark photo (6000 x 4000) to a quarter (1500 x 1000) with our two
# bilinear scalers and the halftone stretch (src/core/clsDIB_benchmark.cpp), times ImageMagick's
# bilinear (Triangle) resize of the same photo on one thread in the same run, and prints the ratio
# ours / theirs for each of the three (below 1: ours is faster).
#
#   bench/resize-vs-imagemagick.sh
# Environment: BUILD_DIR (default build-bench under the repository root; configured and built when
# the benchmark is missing), QUILLORA_BENCH_INPUTS (default bench-inputs under the root), RUNS (5).
#
# ImageMagick's time is the whole command, reading the PPM and writing the result included, as a user
# would run it; its time for reading the photo alone is printed too, with the ratio against the
# resize proper (whole command minus reading), which is the stricter comparison.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
inputs=${QUILLORA_BENCH_INPUTS:-$root/bench-inputs}
build=${BUILD_DIR:-$root/build-bench}
runs=${RUNS:-5}

command -v convert >/dev/null || { echo "ImageMagick's convert is needed (apt-get install imagemagick)" >&2; exit 1; }

"$root/../shared/tools/make-bench-inputs" "$inputs" >/dev/null
photo=$inputs/photo-24mp.ppm
[ -s "$photo" ] || { echo "no $photo" >&2; exit 1; }

bin=$build/src/core/quillora_core_benchmark
if [ ! -x "$bin" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLORA_TESTS=OFF >/dev/null
  ninja -C "$build" quillora_core_benchmark >/dev/null
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Ours: the median of the repetitions, in milliseconds.
QUILLORA_BENCH_INPUTS=$inputs "$bin" --benchmark_filter='BM_Resize_' --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>"$tmp/err" >"$tmp/ours.csv"
grep -h '^source' "$tmp/err" || true
ours() { awk -F, -v n="\"$1_median\"" '$1 == n { t = $3; u = $5; gsub(/"/, "", u);
  if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3; printf "%.1f", t }' "$tmp/ours.csv"; }

# Theirs: the best of the runs, in milliseconds, on one thread.
export MAGICK_THREAD_LIMIT=1
export MAGICK_WIDTH_LIMIT=20000 MAGICK_HEIGHT_LIMIT=20000 MAGICK_AREA_LIMIT=1GP MAGICK_MEMORY_LIMIT=4GiB
best_ms() {
  local best=
  for _ in $(seq "$runs"); do
    local t0 t1 ms
    t0=$(date +%s%N)
    "$@"
    t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}
magick=$(best_ms convert "$photo" -limit thread 1 -filter Triangle -resize 25% "$tmp/out.ppm")
readonly_ms=$(best_ms convert "$photo" -limit thread 1 null:)
resize_ms=$(( magick > readonly_ms ? magick - readonly_ms : 1 ))

identify -format 'ImageMagick result: %wx%h\n' "$tmp/out.ppm"
printf 'ImageMagick (one thread): whole command %d ms, reading the photo alone %d ms, resize proper ~%d ms\n' \
  "$magick" "$readonly_ms" "$resize_ms"
printf '%-32s %10s %14s %16s\n' "ours" "ms" "ours/theirs" "ours/resize"
for name in BM_Resize_Antialias_NativeVB BM_Resize_BiLinearResizeDIB32 BM_Resize_StretchHalftone; do
  t=$(ours "$name")
  [ -n "$t" ] || { echo "no result for $name" >&2; exit 1; }
  awk -v n="${name#BM_Resize_}" -v t="$t" -v m="$magick" -v r="$resize_ms" \
    'BEGIN { printf "%-32s %10.1f %14.3f %16.3f\n", n, t, t / m, t / r }'
done
