#!/usr/bin/env bash
# The viewers against their aims and the reference tools, in one run:
#   the slide transitions at 1920 x 1080: ms per frame, composed and painted (aim 8 ms);
#   one drag move in the panoramic navigator over 6000 x 4000 (the canvas scroll and the navigator's
#   repaint) against ImageMagick's -filter box -resize 251x189 of the same size, one thread (aim 30 ms);
#   the next slide from a 24-megapixel JPEG in size mode 2 against libjpeg's decode (djpeg) of it at
#   the scale our loader decodes at for the 1916 x 1026 box, 3/8 (aim 1.5).
#   bench/slides-vs-reference.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/files/quillora_files_benchmark"
bench_need convert "ImageMagick's convert is needed"
bench_need djpeg "libjpeg's djpeg is needed"
bench_prepare "$bench" quillora_files_benchmark "$inputs/photo-24mp.jpg"
inputs=$(cd "$inputs" && pwd)
export QUILLORA_BENCH_INPUTS="$inputs"

echo "Transitions at 1920 x 1080 (aim 8 ms a frame):"
bench_run "$bench" --benchmark_filter='^BM_TransitionFrame/' --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
names = {1: "Slide", 2: "Page", 3: "Wipe", 4: "Curtain", 5: "Radial", 6: "Fan", 7: "Diagonal", 8: "Porthole"}
for b in json.load(sys.stdin)["benchmarks"]:
    s = int(b["name"].split("/")[1])
    print("  %-10s %5.0f frames %7.2f ms a frame  ratio to the aim %.2f" % (names[s], b["frames"], b["ms_per_frame"], b["ms_per_frame"] / 8))'

ours=$(ours_ms "$bench" BM_PanoramicDragMove)
ref=$(im_op_ms "$inputs/photo-24mp.ppm" -filter box -resize 251x189)
awk -v o="$ours" -v r="$ref" 'BEGIN { printf "Panoramic drag move: ours %.1f ms, convert -filter box -resize %.0f ms, ratio %.2f (aim 30 ms)\n", o, r, (r > 0 ? o / r : 0) }'

ours=$(ours_ms "$bench" BM_NextSlide24MP)
ts=()
for _ in 1 2 3; do
  t0=$(now_ms); djpeg -scale 3/8 -outfile /dev/null "$inputs/photo-24mp.jpg"; t1=$(now_ms); ts+=($((t1 - t0)))
done
ref=$(median "${ts[@]}")
awk -v o="$ours" -v r="$ref" 'BEGIN { printf "Next slide from 24 MP JPEG: ours %.0f ms, djpeg -scale 3/8 %.0f ms, ratio %.2f (aim 1.5)\n", o, r, (r > 0 ? o / r : 0) }'
bench_done
