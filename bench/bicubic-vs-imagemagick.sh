#!/usr/bin/env bash
# The high-quality bicubic resampler (GdipResampleDIB) against ImageMagick's Catmull-Rom resize, one
# thread each, on the 24-megapixel photo (photo-24mp of ../shared/tools/make-bench-inputs):
#   6000 x 4000 to a quarter of each side (1500 x 1000)   convert -filter Catrom -resize 25%
#   6000 x 4000 to double (12000 x 8000)                   convert -filter Catrom -resize 200%
#   1600 x 1200 to double (3200 x 2400, photo-2mp)         convert -filter Catrom -resize 200%
# ImageMagick's default resource policy (memory 256 MiB, disk 1 GiB) cannot hold the doubled
# 24-megapixel picture in memory: it goes to the disk cache or fails, and its time then says nothing
# about resampling. The 2-megapixel doubling is the fair comparison of enlarging.
# ImageMagick's time is that of the whole command less that of reading the same file and writing
# nothing (convert photo-24mp.ppm null:), the median of three runs; ours comes from the Google
# Benchmark executable (in memory, after loading photo-24mp.bmp). The ratio is ImageMagick's time
# over ours: 1 or more means we are no slower.
#   bench/bicubic-vs-imagemagick.sh [build folder]
# The inputs come from $QUILLORA_BENCH_INPUTS, default bench-inputs/ at the repository root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${QUILLORA_BUILD_DIR:-$root/build}}
inputs=${QUILLORA_BENCH_INPUTS:-$root/bench-inputs}
bench="$build/src/core/quillora_core_benchmark"
image="$inputs/photo-24mp.ppm"

command -v convert >/dev/null || { echo "ImageMagick's convert is needed"; exit 1; }
[ -x "$bench" ] || { echo "build $bench first (ninja -C $build quillora_core_benchmark)"; exit 1; }
if [ ! -s "$image" ] || [ ! -s "$inputs/photo-24mp.bmp" ]; then
  "$root/../shared/tools/make-bench-inputs" "$inputs" >/dev/null
fi

# The doubled picture needs room: 96 megapixels at 16 bits a sample.
export MAGICK_WIDTH_LIMIT=20000 MAGICK_HEIGHT_LIMIT=20000 MAGICK_AREA_LIMIT=2GP MAGICK_MEMORY_LIMIT=8GiB MAGICK_MAP_LIMIT=8GiB MAGICK_DISK_LIMIT=16GiB

# median_ms ARGS...: the median wall time of three runs of "convert -limit thread 1 ARGS...", in ms.
median_ms() {
  local runs=() s e
  for _ in 1 2 3; do
    s=$(date +%s%N)
    convert -limit thread 1 "$@" >/dev/null
    e=$(date +%s%N)
    runs+=($(( (e - s) / 1000000 )))
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p
}

echo "Input: $image"
base=$(median_ms "$image" null:)
im_quarter=$(( $(median_ms "$image" -filter Catrom -resize 25% null:) - base ))
small="$inputs/photo-2mp.png"
base2=$(median_ms "$small" null:)
im_double2=$(( $(median_ms "$small" -filter Catrom -resize 200% null:) - base2 ))
# The 24-megapixel doubling only when ImageMagick can do it at all (time -1 otherwise).
if convert -limit thread 1 "$image" -filter Catrom -resize 200% null: >/dev/null 2>&1; then
  im_double=$(( $(median_ms "$image" -filter Catrom -resize 200% null:) - base ))
else
  im_double=-1
fi

json=$(mktemp)
trap 'rm -f "$json"' EXIT
QUILLORA_BENCH_INPUTS="$inputs" "$bench" --benchmark_filter='BM_GdipResampleDIB_.*' \
  --benchmark_format=json --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$json"

python3 - "$json" "$im_quarter" "$im_double" "$im_double2" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
ours = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        ours[b["run_name"].split("/")[0]] = b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
rows = [("6000x4000 -> 1500x1000 (25%)", "BM_GdipResampleDIB_Quarter", float(sys.argv[2])),
        ("6000x4000 -> 12000x8000 (200%)", "BM_GdipResampleDIB_Double", float(sys.argv[3])),
        ("1600x1200 -> 3200x2400 (200%)", "BM_GdipResampleDIB_Double2MP", float(sys.argv[4]))]
print(f"{'resize':34} {'ours ms':>10} {'ImageMagick ms':>15} {'ratio':>8}")
for name, key, im in rows:
    o = ours.get(key)
    if im < 0:
        print(f"{name:34} {o if o is not None else float('nan'):10.1f} {'(failed)':>15} {'-':>8}")
    elif o is None:
        print(f"{name:34} {'-':>10} {im:15.0f} {'-':>8}")
    else:
        print(f"{name:34} {o:10.1f} {im:15.0f} {im / o:8.2f}")
PY
