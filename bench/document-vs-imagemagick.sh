#!/usr/bin/env bash
# The document's one-step image commands with a close ImageMagick counterpart, against it on the same
# 24-megapixel photo (6000 x 4000, photo-24mp of ../shared/tools/make-bench-inputs), one thread each:
#   Grayscale (ITU 601-1)      -colorspace Gray          Invert            -negate
#   Brighten (+13 levels)      -evaluate Add 5%          Soften            -morphology Convolve Diamond:1
#   Soften very strong         -blur 0x1                 Sharpen           -sharpen 0x1
#   Add noise (strong)         +noise Uniform            Pixelate (5)      -scale 20% -scale 500%
#   Flip horizontal            -flop                     Turn left         -rotate -90
#   Reduce to 256 (dithered)   -dither FloydSteinberg -colors 256
#   Resize modes 0..3 to 4500 x 3000 (smooth: -filter Triangle -resize; nearest: -sample; 2, 3 then
#   -extent on the old canvas); modes 4..6 to a 5000 x 3500 canvas (-extent with the gravity).
# Rounds are interleaved (our benchmark executable once over all, then every ImageMagick command once);
# ImageMagick's time is that of the command less that of reading the file and writing nothing, run
# just before it. Processor time (user + system) on both sides; medians; ratio ours over theirs.
#   bench/document-vs-imagemagick.sh [build folder [inputs folder]]
# Environment: ROUNDS (default 3); the inputs also come from $QUILLORA_BENCH_INPUTS.
. "$(dirname "$0")/common.sh" "$@"
[ $# -ge 2 ] || inputs=${QUILLORA_BENCH_INPUTS:-$inputs}
rounds=${ROUNDS:-3}
exe="$build/src/document/quillora_document_benchmark"
image="$inputs/photo-24mp.ppm"

bench_need convert "ImageMagick's convert is needed (apt-get install imagemagick)"
bench_prepare "$exe" quillora_document_benchmark "$image"
export MAGICK_WIDTH_LIMIT=20000 MAGICK_HEIGHT_LIMIT=20000 MAGICK_AREA_LIMIT=2GP MAGICK_MEMORY_LIMIT=8GiB MAGICK_MAP_LIMIT=8GiB

names=(Grayscale Invert Brighten Soften SoftenVeryStrong Sharpen AddNoise Pixelate FlipHorizontal TurnLeft
  Reduce256 Resize0 Resize1 Resize2 Resize3 Resize4 Resize5 Resize6)
magick_ops=(
  "-colorspace Gray"
  "-negate"
  "-evaluate Add 5%"
  "-define convolve:scale=! -morphology Convolve Diamond:1"
  "-blur 0x1"
  "-sharpen 0x1"
  "+noise Uniform"
  "-scale 20% -scale 500%"
  "-flop"
  "-rotate -90"
  "-dither FloydSteinberg -colors 256"
  "-filter Triangle -resize 4500x3000!"
  "-sample 4500x3000!"
  "-filter Triangle -resize 4500x3000! -background white -gravity center -extent 6000x4000"
  "-sample 4500x3000! -background white -gravity center -extent 6000x4000"
  "-background white -gravity NorthWest -extent 5000x3500"
  "-background white -gravity SouthEast -extent 5000x3500"
  "-background white -gravity center -extent 5000x3500"
)
filter="^BM_($(IFS='|'; echo "${names[*]}"))/"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

ms_of() { # ms_of COMMAND...: processor time (user + system) of one run in milliseconds
  local TIMEFORMAT='%3U %3S' t
  t=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%d", (a[1] + a[2]) * 1000 }'
}

echo "Input: $image, $rounds interleaved rounds"
for round in $(seq "$rounds"); do
  QUILLORA_BENCH_INPUTS="$inputs" QT_QPA_PLATFORM=offscreen "$exe" --benchmark_filter="$filter" \
    --benchmark_min_time=0 --benchmark_format=json >"$tmp/ours-$round.json" 2>/dev/null
  for i in "${!names[@]}"; do
    base=$(ms_of convert -limit thread 1 "$image" null:)
    # shellcheck disable=SC2206 # the operation is several words on purpose
    ops=(${magick_ops[$i]})
    t=$(ms_of convert -limit thread 1 "$image" "${ops[@]}" null:)
    echo "${names[$i]} $(( t > base ? t - base : 1 ))" >>"$tmp/theirs-$round.txt"
  done
  echo "round $round done"
done

python3 - "$tmp" "$rounds" "${names[@]}" <<'PY'
import json, statistics, sys
tmp, rounds, names = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
ours = {n: [] for n in names}
theirs = {n: [] for n in names}
for r in range(1, rounds + 1):
    for b in json.load(open(f"{tmp}/ours-{r}.json"))["benchmarks"]:
        n = b["name"].split("/")[0][3:]
        if n in ours:
            ours[n].append(b["cpu_time"] * unit[b["time_unit"]])
    for line in open(f"{tmp}/theirs-{r}.txt"):
        n, t = line.split()
        theirs[n].append(float(t))
print(f"{'command':18} {'ours ms':>9} {'ImageMagick ms':>15} {'ours/theirs':>12}")
for n in names:
    o, t = statistics.median(ours[n]), statistics.median(theirs[n])
    print(f"{n:18} {o:9.1f} {t:15.0f} {o / t:12.3f}")
PY
