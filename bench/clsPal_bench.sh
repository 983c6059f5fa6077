#!/usr/bin/env bash
# Palette and colour reduction against ImageMagick, one thread each, on the 12-megapixel photo-like
# standard input (photo-12mp.ppm of ../shared/tools/make-bench-inputs):
#   octree palette + 256-colour reduction with diffusion   convert -dither FloydSteinberg -colors 256
#   black and white by error diffusion (three kernels)      convert -dither FloydSteinberg -monochrome
#   black and white by the 4 x 4 ordered dither             convert -colorspace Gray -ordered-dither o4x4
#   counting the colours                                    convert -format %k info:
# ImageMagick's time is that of the whole command less that of reading the same file and writing
# nothing (convert photo-12mp.ppm null:), the median of three runs; ours comes from the Google
# Benchmark executable (in memory, after loading). The ratio is ImageMagick's time over ours: above 1
# means we are faster.
#   bench/clsPal_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/core/quillora_core_benchmark"
image="$inputs/photo-12mp.ppm"

bench_need convert "ImageMagick's convert is needed"
bench_prepare "$bench" quillora_core_benchmark "$image"

export MAGICK_WIDTH_LIMIT=20000 MAGICK_HEIGHT_LIMIT=20000 MAGICK_AREA_LIMIT=1GP MAGICK_MEMORY_LIMIT=4GiB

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
im_colors=$(( $(median_ms "$image" -dither FloydSteinberg -colors 256 null:) - base ))
im_mono=$(( $(median_ms "$image" -dither FloydSteinberg -monochrome null:) - base ))
im_ordered=$(( $(median_ms "$image" -colorspace Gray -ordered-dither o4x4 null:) - base ))
im_count=$(( $(median_ms "$image" -format %k info:) - base ))

json=$(mktemp)
trap 'rm -f "$json"' EXIT
QUILLORA_BENCH_IMAGE="$image" "$bench" \
  --benchmark_filter='BM_(OctreeAndDither256|DitherToBW_.*|CountColorsDIB)' \
  --benchmark_format=json --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$json"

python3 - "$json" "$im_colors" "$im_mono" "$im_ordered" "$im_count" <<'EOF'
import json, sys
data = json.load(open(sys.argv[1]))
ours = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        ours[b["run_name"].split("/")[0]] = b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
im_colors, im_mono, im_ordered, im_count = (float(v) for v in sys.argv[2:6])
rows = [
    ("octree palette + DitherToPalette256", "BM_OctreeAndDither256", im_colors),
    ("DitherToBW_Stucki", "BM_DitherToBW_Stucki", im_mono),
    ("DitherToBW_FloydSteinberg", "BM_DitherToBW_FloydSteinberg", im_mono),
    ("DitherToBW_Burke", "BM_DitherToBW_Burke", im_mono),
    ("DitherToBW_Ordered", "BM_DitherToBW_Ordered", im_ordered),
    ("CountColorsDIB", "BM_CountColorsDIB", im_count),
]
print(f"{'operation':40} {'ours ms':>10} {'ImageMagick ms':>15} {'ratio':>8}")
for name, key, im in rows:
    o = ours.get(key)
    if o is None:
        print(f"{name:40} {'-':>10} {im:15.0f} {'-':>8}")
        continue
    print(f"{name:40} {o:10.1f} {im:15.0f} {im / o:8.1f}")
EOF
