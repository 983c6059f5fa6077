#!/usr/bin/env bash
# The automatic animation builder on two 720 x 540 bases (photo-2mp.png of
# ../shared/tools/make-bench-inputs, two crops scaled to 720 x 540 and written as GIF by ImageMagick,
# made once beside it):
#   Create of 40 frames for each of the twelve effects (the revolve makes 41), the commit once a frame
#   against ImageMagick quantising the same 40 pictures of 720 x 540 with
#   -dither FloydSteinberg -colors 256 into one animation, in the same run (aim: within 1.5 times)
#   one tick of the test player at 720 x 540 (aim: under 5 ms) and its drift over 500 frames
#   (aim: within 50 ms of the sum of the delays)
#   bench/gifedit_auto_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gifedit/quillora_gifedit_benchmark"
photo="$inputs/photo-2mp.png"
b1="$inputs/auto-base1-720.gif"
b2="$inputs/auto-base2-720.gif"
b1ppm="$inputs/auto-base1-720.ppm"
bench_prepare "$bench" quillora_gifedit_benchmark "$photo"
[ -s "$b1" ] || convert "$photo" -crop 1200x900+0+0 +repage -resize 720x540! -colors 256 "$b1"
[ -s "$b2" ] || convert "$photo" -crop 1200x900+400+300 +repage -resize 720x540! -colors 256 "$b2"
[ -s "$b1ppm" ] || convert "$b1" "$b1ppm"
export QT_QPA_PLATFORM=offscreen QUILLORA_BENCH_AUTO_BASE1="$b1" QUILLORA_BENCH_AUTO_BASE2="$b2"

create=$(bench_run "$bench" --benchmark_filter='^BM_AutoCreate/' --benchmark_format=json 2>/dev/null)
frames=()
for _ in $(seq 40); do frames+=("$b1ppm"); done
ims=()
for _ in 1 2 3; do
  t0=$(now_ms)
  convert -limit thread 1 "${frames[@]}" -dither FloydSteinberg -colors 256 "$inputs/auto-im.gif"
  t1=$(now_ms)
  ims+=($((t1 - t0)))
done
im=$(median "${ims[@]}")
ticks=$(bench_run "$bench" --benchmark_filter='^BM_TestPlayerTick$' --benchmark_repetitions=${ROUNDS:-5} \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null)
play=$(bench_run "$bench" --benchmark_filter='^BM_TestPlayerPlayback500' --benchmark_format=json 2>/dev/null)
python3 - "$create" "$im" "$ticks" "$play" <<'PY'
import json, sys
names = ["1 magnify", "2 stretch", "3 reveal centre", "4 reveal left", "5 shift L-R", "6 shift R-L",
         "7 revolve (41)", "8 rotate (kept canvas)", "9 page L-R", "10 page R-L", "11 overlay L-R",
         "12 overlay R-L"]
im = float(sys.argv[2])
print(f"720 x 540 bases; ImageMagick -dither FloydSteinberg -colors 256 of 40 pictures: {im:.0f} ms")
for b in json.loads(sys.argv[1])["benchmarks"]:
    e = int(b["name"].split("/")[1])
    ms = b["real_time"]
    print(f"Create effect {names[e]:24s} {ms:8.0f} ms   ratio {ms / im:5.2f} (aim 1.5)")
t = {b["name"]: b for b in json.loads(sys.argv[3])["benchmarks"] if b.get("aggregate_name") == "median"}
print(f"test player tick at 720 x 540, median {t['BM_TestPlayerTick_median']['real_time']:.2f} ms (aim 5)")
p = json.loads(sys.argv[4])["benchmarks"][0]
print(f"500th frame shown at {p['frame500_ms']:.0f} ms, intervals before it {p['intervals_ms']:.0f} ms, "
      f"drift {p['late_ms']:.1f} ms (aim 50)")
PY
bench_done
