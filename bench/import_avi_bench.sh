#!/usr/bin/env bash
# The video side of the import window against ffmpeg, on clips made by ffmpeg from photo-2mp.png of
# ../shared/tools/make-bench-inputs (a 720 x 576 window moving over the photo, MPEG-4 in AVI, a key
# frame every 250):
#   - the media layer reading every frame of the 1000-frame clip in order into 32-bit BGRA, against
#     "ffmpeg -i clip.avi -pix_fmt bgra -f null -", the same decoding and colour conversion (aim:
#     within 1.3; ffmpeg's decoding without the conversion is printed beside it);
#   - the import refusing that clip (over 120 frames) from the container alone (aim: under 100 ms);
#   - the import of a 120-frame clip against its decoding plus the octree reduction of its frames
#     (aim: within 1.5).
# Checked: the reader reads the 1000 frames, the last one as ffmpeg decodes it.
#   bench/import_avi_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench_need ffmpeg "ffmpeg is needed (apt-get install ffmpeg)"
media="$build/src/platform/media/quillora_platform_media_benchmark"
gifedit="$build/src/gifedit/quillora_gifedit_benchmark"
bench_prepare "$media" quillora_platform_media_benchmark "$inputs/photo-2mp.png"
bench_prepare "$gifedit" quillora_gifedit_benchmark "$inputs/photo-2mp.png"
export QT_QPA_PLATFORM=offscreen
inputs=$(cd "$inputs" && pwd)
clip="$inputs/clip-1000.avi"
clip120="$inputs/clip-120.avi"
pan="crop=720:576:x='mod(n*7,880)':y='mod(n*5,624)'"
[ -s "$clip" ] || ffmpeg -v error -y -loop 1 -i "$inputs/photo-2mp.png" -vf "$pan" -frames:v 1000 -r 25 \
  -c:v mpeg4 -q:v 4 -g 250 "$clip"
[ -s "$clip120" ] || ffmpeg -v error -y -loop 1 -i "$inputs/photo-2mp.png" -vf "$pan" -frames:v 120 -r 25 \
  -c:v mpeg4 -q:v 4 -g 250 "$clip120"
# ffmpeg's own measure (rtime, without its start-up) of its decoding with the conversion to 32-bit
# BGRA that the reader does as well, and the wall clock around it; then its decoding alone.
t0=$(date +%s.%N)
ffbgra=$(ffmpeg -benchmark -nostats -hide_banner -i "$clip" -pix_fmt bgra -f null - 2>&1 | sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p')
t1=$(date +%s.%N)
ffrtime=$(ffmpeg -benchmark -nostats -hide_banner -i "$clip" -f null - 2>&1 | sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mjson=$(QUILLORA_BENCH_CLIP="$clip" QUILLORA_BENCH_OUT="$work/ours.ppm" bench_run "$media" --benchmark_filter='^BM_Video' --benchmark_format=json 2>/dev/null)
gjson=$(QUILLORA_BENCH_CLIP="$clip" QUILLORA_BENCH_CLIP120="$clip120" bench_run "$gifedit" \
  --benchmark_filter='^(BM_Import|BM_DecodeAndReduce)' --benchmark_format=json 2>/dev/null)
python3 - "$t0" "$t1" "$ffrtime" "$ffbgra" "$mjson" "$gjson" <<'PY'
import json, sys
t0, t1 = float(sys.argv[1]), float(sys.argv[2])
wall, ff, ffbgra = (t1 - t0) * 1000, float(sys.argv[3]) * 1000, float(sys.argv[4]) * 1000
runs = {}
for j in sys.argv[5:]:
    runs.update({b["name"].split("/")[0]: b["real_time"] for b in json.loads(j)["benchmarks"]})
read, opened = runs["BM_VideoReadAllFrames"], runs["BM_VideoOpenAndCount"]
refuse, imp, ref = runs["BM_ImportRefusesLongClip"], runs["BM_ImportClip120"], runs["BM_DecodeAndReduce120"]
print(f"read 1000 frames 720x576 MPEG-4   {read:8.0f} ms   ffmpeg -pix_fmt bgra -f null {ffbgra:8.0f} ms (its rtime; {wall:.0f} ms with its start)   ratio {read / ffbgra:.2f} (aim 1.3)")
print(f"   (ffmpeg -f null, decoding without the conversion: {ff:.0f} ms, ratio {read / ff:.2f})")
print(f"open and count the 1000 frames    {opened:8.2f} ms")
print(f"import refuses the 1000-frame clip {refuse:7.2f} ms (aim 100)")
print(f"import 120 frames                 {imp:8.0f} ms   decode + reduce {ref:8.0f} ms   ratio {imp / ref:.2f} (aim 1.5)")
PY
# Checked: the reader gave every frame of the clip, and its last one is ffmpeg's decoding of it to
# within a mean difference of 1 level (the YUV to RGB conversions may round apart).
frames=$(python3 -c 'import json, sys; print(int(json.loads(sys.argv[1])["benchmarks"][0]["frames"]))' "$mjson")
[ "$frames" = 1000 ] && echo "checked: the reader read $frames frames" || bench_fail "the reader read $frames frames of 1000"
ffmpeg -v error -y -i "$clip" -vf 'select=eq(n\,999)' -frames:v 1 "$work/ffmpeg.ppm"
bench_frames_agree "$work/ours.ppm" 1 "the last frame against ffmpeg's" "$work/ffmpeg.ppm"
bench_done
