#!/usr/bin/env bash
# Removal of the EXIF block from the 24-megapixel benchmark photo (6000 x 4000): ours
# (src/codecs/clsEXIF_benchmark.cpp, EraseEXIFData file to file) against `exiftool -EXIF:all= -o`,
# in the same run on the same file. The photo is a temporary copy of photo-24mp.jpg with an EXIF block
# added by exiftool. Prints both times and the ratio exiftool / ours (the aim: 10 or more).
#
#   bench/exif-vs-exiftool.sh
# Environment: QUILLORA_BUILD_DIR (default build under the repository root; the benchmark is built
# there when missing), QUILLORA_BENCH_INPUTS (default bench-inputs under the root, made when missing),
# RUNS (5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLORA_BUILD_DIR:-$root/build}
inputs=${QUILLORA_BENCH_INPUTS:-$root/bench-inputs}
runs=${RUNS:-5}

command -v exiftool >/dev/null || { echo "exiftool is needed (apt-get install libimage-exiftool-perl)" >&2; exit 1; }
[ -s "$inputs/photo-24mp.jpg" ] || "$root/../shared/tools/make-bench-inputs" "$inputs" >/dev/null
bin=$build/src/codecs/quillora_codecs_benchmark
if [ ! -x "$bin" ]; then
  [ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target quillora_codecs_benchmark -j "${QUILLORA_JOBS:-3}" >/dev/null
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
photo=$tmp/photo.jpg
cp "$inputs/photo-24mp.jpg" "$photo"
exiftool -q -overwrite_original -Make=Canon "-Model=PowerShot S45" -Orientation#=1 -XResolution=180 \
  -YResolution=180 "-DateTimeOriginal=2005:06:07 08:09:10" -ExposureTime=1/60 -FNumber=2.8 -ISO=100 \
  -FocalLength=5.8 -ExifImageWidth=6000 -ExifImageHeight=4000 "$photo"
printf 'photo: %s bytes, 6000 x 4000, EXIF segment of %s bytes\n' "$(stat -c %s "$photo")" \
  "$(exiftool -s -s -s -ExifByteOrder "$photo" >/dev/null && python3 -c '
import sys
b = open(sys.argv[1], "rb").read()
p = next(o for o in range(2, 2000, 2) if b[o] == 0xFF and b[o + 1] == 0xE1)
print((b[p + 2] << 8 | b[p + 3]) + 2)' "$photo")"

# Ours: the median of the repetitions, in milliseconds.
QUILLORA_BENCH_EXIF_PHOTO=$photo "$bin" --benchmark_filter='BM_EXIF_Erase' --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$tmp/ours.csv"
ours=$(awk -F, '$1 == "\"BM_EXIF_Erase_median\"" { t = $3; u = $5; gsub(/"/, "", u);
  if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3; printf "%.2f", t }' "$tmp/ours.csv")
[ -n "$ours" ] || { echo "no result from $bin" >&2; cat "$tmp/ours.csv" >&2; exit 1; }

# exiftool: the best of the runs, the whole command as a user runs it.
best=
for _ in $(seq "$runs"); do
  rm -f "$tmp/out.jpg"
  t0=$(date +%s%N)
  exiftool -q -EXIF:all= -o "$tmp/out.jpg" "$photo"
  t1=$(date +%s%N)
  ms=$(( (t1 - t0) / 1000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
theirs=$(awk -v us="$best" 'BEGIN { printf "%.2f", us / 1000 }')
[ -z "$(exiftool -s -s -s -EXIF:all "$tmp/out.jpg")" ] || { echo "exiftool left EXIF data" >&2; exit 1; }

printf '%-34s %10s ms\n' "ours (EraseEXIFData, median)" "$ours" "exiftool -EXIF:all= -o (best)" "$theirs"
awk -v o="$ours" -v t="$theirs" 'BEGIN { printf "ratio exiftool / ours: %.1f (aim: 10 or more)\n", t / o }'
