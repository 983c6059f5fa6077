#!/usr/bin/env bash
# The filters of clsDIBFilter that have a close ImageMagick counterpart, against that counterpart on
# the same 12-megapixel photo (4000 x 3000, photo-12mp of ../shared/tools/make-bench-inputs), one
# thread each:
#   Soften (5-point mean)        convert -define convolve:scale=! -morphology Convolve Diamond:1
#   SoftenStrong (9-point mean)  convert -blur 0x1
#   Sharpen                      convert -sharpen 0x1
#   Gamma 1.5                    convert -gamma 1.5
#   Grayscale (ITU 601-1)        convert -colorspace Gray
#   Negative                     convert -negate
#   Emboss                       convert -emboss 1
#   RotateDIB24_To_DIB24 30 deg  convert -rotate 30   (bilinear, canvas grown to the turned box)
#   AddNoise 30 %                convert +noise Uniform
# Rounds are interleaved: each round runs our benchmark executable once over all nine and every
# ImageMagick command once, so that a change in the machine's load touches both alike. ImageMagick's
# time is that of the command less that of reading the same file and writing nothing
# (convert photo-12mp.ppm null:) run just before it; the two cheapest operations (gamma, negate) are
# repeated within one command (20 and 100 times) and their time divided, since a single one is
# smaller than the variation of the reading time. Ours is the filter alone on the photo in memory
# (src/effects/clsDIBFilter_benchmark.cpp). Times are processor time (user + system) on both sides,
# which a machine shared with other work disturbs far less than wall time; both run on one thread.
# Medians over the rounds; the ratio is ours over theirs (1 or less: we are no slower).
#   bench/filters-vs-imagemagick.sh [build folder [inputs folder]]
# Environment: ROUNDS (default 5); the inputs also come from $QUILLORA_BENCH_INPUTS.
. "$(dirname "$0")/common.sh" "$@"
[ $# -ge 2 ] || inputs=${QUILLORA_BENCH_INPUTS:-$inputs}
rounds=${ROUNDS:-5}
exe="$build/src/effects/quillora_effects_benchmark"
image="$inputs/photo-12mp.ppm"

bench_need convert "ImageMagick's convert is needed (apt-get install imagemagick)"
bench_prepare "$exe" quillora_effects_benchmark "$image"
export MAGICK_WIDTH_LIMIT=20000 MAGICK_HEIGHT_LIMIT=20000 MAGICK_AREA_LIMIT=2GP MAGICK_MEMORY_LIMIT=8GiB MAGICK_MAP_LIMIT=8GiB

names=(Soften SoftenStrong Sharpen Gamma Grayscale Negative Emboss RotateDIB_30 AddNoise)
magick_ops=(
  "-define convolve:scale=! -morphology Convolve Diamond:1"
  "-blur 0x1"
  "-sharpen 0x1"
  "-gamma 1.5"
  "-colorspace Gray"
  "-negate"
  "-emboss 1"
  "-rotate 30"
  "+noise Uniform"
)
reps=(1 1 1 20 1 100 1 1 1)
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
  QUILLORA_BENCH_INPUTS="$inputs" "$exe" --benchmark_filter="$filter" --benchmark_min_time=0 \
    --benchmark_format=json >"$tmp/ours-$round.json" 2>/dev/null
  for i in "${!names[@]}"; do
    base=$(ms_of convert -limit thread 1 "$image" null:)
    ops=()
    for _ in $(seq "${reps[$i]}"); do
      # shellcheck disable=SC2206 # the operation is several words on purpose
      ops+=(${magick_ops[$i]})
    done
    t=$(ms_of convert -limit thread 1 "$image" "${ops[@]}" null:)
    echo "${names[$i]} $(( (t > base ? t - base : 1) / ${reps[$i]} ))" >>"$tmp/theirs-$round.txt"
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
print(f"{'filter':16} {'ours ms':>9} {'ImageMagick ms':>15} {'ours/theirs':>12}")
for n in names:
    o, t = statistics.median(ours[n]), statistics.median(theirs[n])
    print(f"{n:16} {o:9.1f} {t:15.0f} {o / t:12.3f}")
PY
