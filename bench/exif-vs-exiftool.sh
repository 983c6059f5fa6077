#!/usr/bin/env bash
# Removal of the EXIF block from the 24-megapixel benchmark photo (6000 x 4000), file to file: ours
# (src/codecs/clsEXIF_benchmark.cpp, EraseEXIFData) against `exiftool -EXIF:all= -o`, in the same run
# on the same file, both on one core (taskset, core CORE). The photo is a temporary copy of
# photo-24mp.jpg with an EXIF block added by exiftool. Two comparisons:
#   the work alone: ours per file within one process, against exiftool's cost of one more file in one
#   process over many (one file, then 1 + EXTRA files: the difference over EXTRA), so that neither
#   side counts its start;
#   the whole commands: a new process for one file on each side (exiftool's Perl interpreter and
#   modules start; ours is the benchmark executable running one erase).
# Both outputs are checked first: no EXIF block is left, and both hold the same image data.
# Medians of RUNS runs (wall time; processor time beside it); the ratios are ours over exiftool's
# (the aim for the work alone: 0.5 or below).
#   bench/exif-vs-exiftool.sh [build folder] [inputs folder]
# Environment: RUNS (5), EXTRA (40), CPU (default the last core the process may use).
. "$(dirname "$0")/common.sh" "$@"
runs=${RUNS:-5}
extra=${EXTRA:-40}
bench="$build/src/codecs/quillora_codecs_benchmark"
bench_need exiftool "exiftool is needed (apt-get install libimage-exiftool-perl)"
bench_need taskset "taskset is needed (util-linux)"
bench_prepare "$bench" quillora_codecs_benchmark "$inputs/photo-24mp.jpg"
core=$bench_cpu

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
photo=$tmp/photo.jpg
cp "$inputs/photo-24mp.jpg" "$photo"
exiftool -q -overwrite_original -Make=Canon "-Model=PowerShot S45" -Orientation#=1 -XResolution=180 \
  -YResolution=180 "-DateTimeOriginal=2005:06:07 08:09:10" -ExposureTime=1/60 -FNumber=2.8 -ISO=100 \
  -FocalLength=5.8 -ExifImageWidth=6000 -ExifImageHeight=4000 "$photo"
printf 'photo: %s bytes, 6000 x 4000, EXIF segment of %s bytes; core %s\n' "$(stat -c %s "$photo")" \
  "$(python3 -c '
import sys
b = open(sys.argv[1], "rb").read()
p = next(o for o in range(2, 2000, 2) if b[o] == 0xFF and b[o + 1] == 0xE1)
print((b[p + 2] << 8 | b[p + 3]) + 2)' "$photo")" "$core"

# The outputs: no EXIF left, and the same bytes from the image's start of frame on (exiftool keeps
# the segments before the EXIF block, ours drops them).
"${pin[@]}" exiftool -q -EXIF:all= -o "$tmp/theirs.jpg" "$photo"
QUILLORA_BENCH_EXIF_PHOTO=$photo QUILLORA_BENCH_OUT=$tmp/ours.jpg bench_run "$bench" --benchmark_filter='^BM_EXIF_Erase$' \
  --benchmark_min_time=0 >/dev/null 2>&1
for f in ours theirs; do
  if [ ! -s "$tmp/$f.jpg" ] || [ -n "$(exiftool -s -s -s -EXIF:all "$tmp/$f.jpg")" ]; then
    echo "$f: no output, or EXIF data left" >&2
    exit 1
  fi
done
python3 - "$tmp/ours.jpg" "$tmp/theirs.jpg" <<'PY' || { echo "the outputs hold different image data" >&2; exit 1; }
import sys
a, b = (open(p, "rb").read() for p in sys.argv[1:3])
sof = lambda d: next(i for i in range(2, len(d) - 1) if d[i] == 0xFF and d[i + 1] in (0xC0, 0xC1, 0xC2, 0xDB))
sys.exit(0 if a[sof(a):] == b[sof(b):] else 1)
PY
echo "outputs checked: no EXIF block left, the same image data"

# exiftool over files in one process: wall and processor time in microseconds.
mkdir -p "$tmp/in" "$tmp/out"
for i in $(seq 0 "$extra"); do ln "$photo" "$tmp/in/p$i.jpg"; done
exif_run() { # exif_run FILES...: "WALL CPU" in ms of one exiftool process over the files
  rm -f "$tmp"/out/*
  run_ms "${pin[@]}" exiftool -q -EXIF:all= -o "$tmp/out/" "$@"
}
work_wall=() work_cpu=() whole_wall=() whole_cpu=() ours_work=() ours_work_cpu=() ours_whole=() ours_whole_cpu=()
all=("$tmp"/in/p*.jpg)
for _ in $(seq "$runs"); do
  read -r w1 c1 <<<"$(exif_run "$tmp/in/p0.jpg")"
  read -r wn cn <<<"$(exif_run "${all[@]}")"
  work_wall+=("$(awk -v a="$w1" -v b="$wn" -v n="$extra" 'BEGIN { printf "%.3f", (b - a) / n }')")
  work_cpu+=("$(awk -v a="$c1" -v b="$cn" -v n="$extra" 'BEGIN { printf "%.3f", (b - a) / n }')")
  whole_wall+=("$w1") whole_cpu+=("$c1")
  # Ours in process: the mean per erase of one benchmark run, wall and processor time.
  read -r w c <<<"$(QUILLORA_BENCH_EXIF_PHOTO=$photo bench_run "${pin[@]}" "$bench" --benchmark_filter='^BM_EXIF_Erase$' \
    --benchmark_format=csv 2>/dev/null | awk -F, '$1 == "\"BM_EXIF_Erase\"" { print $3, $4 }')"
  ours_work+=("$w") ours_work_cpu+=("$c")
  # Ours as a new process for one erase.
  read -r w c <<<"$(QUILLORA_BENCH_EXIF_PHOTO=$photo run_ms "${pin[@]}" "$bench" --benchmark_filter='^BM_EXIF_Erase$' \
    --benchmark_min_time=0)"
  ours_whole+=("$w") ours_whole_cpu+=("$c")
done

row() { # row LABEL OURS_WALL THEIRS_WALL OURS_CPU THEIRS_CPU
  awk -v l="$1" -v o="$2" -v t="$3" -v oc="$4" -v tc="$5" 'BEGIN {
    printf "%-44s wall %8.2f / %8.2f ms ratio %6.3f   cpu %8.2f / %8.2f ms ratio %6.3f\n", l, o, t, o / t, oc, tc, oc / tc }'
}
echo "ours / exiftool, medians of $runs runs:"
row "work alone (per file; exiftool: 1 + $extra files)" "$(median "${ours_work[@]}")" "$(median "${work_wall[@]}")" \
  "$(median "${ours_work_cpu[@]}")" "$(median "${work_cpu[@]}")"
row "whole command (a new process, one file)" "$(median "${ours_whole[@]}")" "$(median "${whole_wall[@]}")" \
  "$(median "${ours_whole_cpu[@]}")" "$(median "${whole_cpu[@]}")"
echo "(aim for the work alone: ratio 0.5 or below)"
bench_done
