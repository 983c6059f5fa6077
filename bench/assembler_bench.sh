#!/usr/bin/env bash
# The assembler's build of 120 PNG frames of 720 x 540 (cut from photo-2mp.png of
# ../shared/tools/make-bench-inputs) into an animated GIF, against ImageMagick's
# "convert -delay 10 -loop 0 f*.png out.gif" on the same frames, one thread (aim: within 1.5), and the size
# probe of the 120 files, headers only (aim: under 50 ms). Checked: the GIF built holds the 120
# frames, each within a mean difference of 8 levels of its PNG frame (ImageMagick's own GIF of the
# frames lies within 5.4, ours within 6.9; a frame out of place or of another palette lies far off).
#   bench/assembler_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gifedit/quillora_gifedit_benchmark"
bench_prepare "$bench" quillora_gifedit_benchmark "$inputs/photo-2mp.png"
bench_need convert "ImageMagick's convert is needed"
export QT_QPA_PLATFORM=offscreen
inputs=$(cd "$inputs" && pwd)
frames="$inputs/assembler-frames"
if [ "$(ls "$frames"/f*.png 2>/dev/null | wc -l)" -ne 120 ]; then
  mkdir -p "$frames"
  for i in $(seq 0 119); do
    x=$(( (i * 7) % 880 )); y=$(( (i * 5) % 660 ))
    convert "$inputs/photo-2mp.png" -crop 720x540+$x+$y +repage "$frames/$(printf 'f%03d.png' "$i")"
  done
fi
t0=$(date +%s.%N)
(cd "$frames" && convert -limit thread 1 -delay 10 -loop 0 f*.png "$inputs/.assembler-im.gif")
t1=$(date +%s.%N)
ours="$inputs/.assembler-ours.gif"
json=$(QUILLORA_BENCH_FRAMES="$frames" QUILLORA_BENCH_OUT="$ours" bench_run "$bench" --benchmark_filter='^BM_Assembler' --benchmark_format=json 2>/dev/null)
python3 - "$t0" "$t1" "$json" <<'PY'
import json, sys
t0, t1 = float(sys.argv[1]), float(sys.argv[2])
im = (t1 - t0) * 1000
runs = {b["name"].split("/")[0]: b["real_time"] for b in json.loads(sys.argv[3])["benchmarks"]}
build, probe = runs["BM_AssemblerBuild120"], runs["BM_AssemblerProbe120"]
print(f"build 120 PNG frames 720x540  {build:8.0f} ms   convert {im:8.0f} ms   ratio {build / im:.2f} (aim 1.5)")
print(f"size probe of 120 files       {probe:8.2f} ms (aim 50)")
PY
# Checked: ImageMagick reads our GIF back as the 120 frames of 720 x 540, each near its PNG frame
# (a palette of its own per frame; ImageMagick's own GIF of the frames is measured the same way).
echo "ImageMagick's GIF against the frames: $(frames_diff "$inputs/.assembler-im.gif" "$frames"/f*.png) (frames, worst and average mean difference)"
bench_frames_agree "$ours" 8 "our GIF against the PNG frames" "$frames"/f*.png
bench_done
