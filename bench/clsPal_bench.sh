#!/usr/bin/env bash
# Palette and colour reduction against ImageMagick, one thread each, on the 12-megapixel photo-like
# standard input (photo-12mp.ppm of ../shared/tools/make-bench-inputs):
#   octree palette + 256-colour reduction with diffusion   convert -dither FloydSteinberg -colors 256
#   black and white by error diffusion (three kernels)      convert -dither FloydSteinberg -monochrome
#   black and white by the 4 x 4 ordered dither             convert -colorspace Gray -ordered-dither o4x4
#   counting the colours                                    convert -format %k info:
# ImageMagick's time is that of the operation alone (the photo read once into memory, the operation
# run on copies of it, see im_op_ms in common.sh; for the count, the whole command less reading the
# file), the median of three runs; ours comes from the Google Benchmark executable (in memory, after
# loading). The ratio is ours / ImageMagick's: below 1 means we are faster. The quality of both
# results is printed as their PSNR in dB against the source (higher is closer), and for the
# black-and-white results also against the source in grey. Checked: our 256-colour result holds at
# most 256 colours, our black-and-white ones only black and white, and our colour count is
# ImageMagick's.
#   bench/clsPal_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/core/quillora_core_benchmark"
image="$inputs/photo-12mp.ppm"

bench_need convert "ImageMagick's convert is needed"
bench_prepare "$bench" quillora_core_benchmark "$image"

# median_ms ARGS...: the median wall time of three runs of "convert -limit thread 1 ARGS...", in ms.
median_ms() {
  local runs=() s e
  for _ in 1 2 3; do
    s=$(date +%s%N)
    convert -limit thread 1 "$@" >/dev/null
    e=$(date +%s%N)
    runs+=($(( (e - s) / 1000000 )))
  done
  median "${runs[@]}"
}
# op_ms OPERATOR...: the median of three runs of im_op_ms.
op_ms() { median "$(im_op_ms "$image" "$@")" "$(im_op_ms "$image" "$@")" "$(im_op_ms "$image" "$@")"; }

echo "Input: $image"
im_colors=$(op_ms -dither FloydSteinberg -colors 256)
im_mono=$(op_ms -dither FloydSteinberg -monochrome)
im_ordered=$(op_ms -colorspace Gray -ordered-dither o4x4)
im_count=$(( $(median_ms "$image" -format %k info:) - $(median_ms "$image" null:) ))

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The results of both, and their PSNR against the source (and the source in grey).
convert -limit thread 1 "$image" -dither FloydSteinberg -colors 256 "$tmp/im-colors.ppm"
convert -limit thread 1 "$image" -dither FloydSteinberg -monochrome "$tmp/im-mono.ppm"
convert -limit thread 1 "$image" -colorspace Gray -ordered-dither o4x4 "$tmp/im-ordered.ppm"
convert "$image" -colorspace Gray "$tmp/grey.ppm"
psnr() { (compare -metric PSNR "$1" "$2" null: 2>&1 || true) | sed 's/ .*//'; }

json=$tmp/ours.json
mkdir -p "$tmp/ours"
QUILLORA_BENCH_IMAGE="$image" QUILLORA_BENCH_OUT="$tmp/ours" bench_run "$bench" \
  --benchmark_filter='BM_(OctreeAndDither256|DitherToBW_.*|CountColorsDIB)' \
  --benchmark_format=json --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$json"
ours_count=$(python3 -c 'import json, sys
print(next(int(b["colors"]) for b in json.load(open(sys.argv[1]))["benchmarks"] if b["name"].startswith("BM_CountColorsDIB")))' "$json" 2>/dev/null || echo "?")
im_count_colors=$(identify -format %k "$image")
[ "$ours_count" = "$im_count_colors" ] || { echo "we count $ours_count colours, ImageMagick $im_count_colors"; exit 1; }
n=$(identify -format %k "$tmp/ours/OctreeAndDither256.ppm")
[ "$n" -le 256 ] || { echo "our 256-colour result holds $n colours"; exit 1; }
for f in DitherToBW_Stucki DitherToBW_FloydSteinberg DitherToBW_Burke DitherToBW_Ordered; do
  c=$(convert "$tmp/ours/$f.ppm" -unique-colors -depth 8 txt:- | grep -c -v -e '^#' -e '#000000' -e '#FFFFFF' || true)
  [ "$c" = 0 ] || { echo "our $f result holds colours other than black and white"; exit 1; }
done
echo "checked: $n colours in our 256-colour result, black and white only in the others, $ours_count colours counted"
quality=()
for pair in OctreeAndDither256:colors DitherToBW_Stucki:mono DitherToBW_FloydSteinberg:mono \
  DitherToBW_Burke:mono DitherToBW_Ordered:ordered; do
  ours=$tmp/ours/${pair%%:*}.ppm theirs=$tmp/im-${pair##*:}.ppm
  quality+=("$(psnr "$image" "$ours") $(psnr "$image" "$theirs") $(psnr "$tmp/grey.ppm" "$ours") $(psnr "$tmp/grey.ppm" "$theirs")")
done

python3 - "$json" "$im_colors" "$im_mono" "$im_ordered" "$im_count" "${quality[@]}" <<'EOF'
import json, sys
data = json.load(open(sys.argv[1]))
ours = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") == "median":
        ours[b["run_name"].split("/")[0]] = b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
im_colors, im_mono, im_ordered, im_count = (float(v) for v in sys.argv[2:6])
quality = [q.split() for q in sys.argv[6:]]
rows = [
    ("octree palette + DitherToPalette256", "BM_OctreeAndDither256", im_colors),
    ("DitherToBW_Stucki", "BM_DitherToBW_Stucki", im_mono),
    ("DitherToBW_FloydSteinberg", "BM_DitherToBW_FloydSteinberg", im_mono),
    ("DitherToBW_Burke", "BM_DitherToBW_Burke", im_mono),
    ("DitherToBW_Ordered", "BM_DitherToBW_Ordered", im_ordered),
    ("CountColorsDIB", "BM_CountColorsDIB", im_count),
]
print(f"{'operation':36} {'ours ms':>9} {'IM ms':>8} {'ours / IM':>10}  {'PSNR dB: ours':>13} {'IM':>6}  {'vs grey: ours':>13} {'IM':>6}")
for i, (name, key, im) in enumerate(rows):
    o = ours.get(key)
    line = f"{name:36} {o if o is not None else float('nan'):9.1f} {im:8.0f} {o / im if o and im else float('nan'):10.2f}"
    if i < len(quality) and len(quality[i]) == 4:
        q = quality[i]
        line += f"  {q[0]:>13} {q[1]:>6}"
        if i > 0:
            line += f"  {q[2]:>13} {q[3]:>6}"
    print(line)
EOF
bench_done
