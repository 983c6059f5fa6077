#!/usr/bin/env bash
# Split-Save All of a 40-page TIFF of 2-megapixel pages (1600 x 1200) of mixed depths, in turn
# 24-bit RGB, an 8-bit palette, 4-bit grey levels and black and white, made from the standard
# photo-2mp.png, against ImageMagick's convert in.tif +adjoin out_%03d.tiff. Both sides pinned to
# one core (CPU, default the last one) and one thread, in ROUNDS (default 3) interleaved rounds
# whose order turns (ours first, then convert first), so that a change in the machine's load and
# the file cache touch both alike. Ours is the time of one Split-Save All within the benchmark
# process (the mean of two), convert's its whole process. The table gives the medians of the wall
# and processor times in ms, the ratios ours / convert (the aim: 1.2 or below) and the load. Every
# page we write is checked by the benchmark executable against libtiff's tiffsplit of the file: the
# same colour in every pixel, and for a paletted page kept at its depth the same indices and the
# same palette at 8 bits a channel (each 16-bit entry of ours is the reference's high byte times
# 257; the program keeps 8-bit palettes, so the low byte is not compared, and its largest
# difference is printed); the script stops unless all 40 are equal.
#   bench/splitsave-vs-convert.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/files/quillora_files_benchmark"
rounds=${ROUNDS:-3}
bench_need convert "ImageMagick's convert is needed"
bench_need tiffsplit "libtiff's tiffsplit is needed"
bench_need taskset "taskset (util-linux) is needed"
bench_prepare "$bench" quillora_files_benchmark "$inputs/photo-2mp.png"
inputs=$(cd "$inputs" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
photo="$inputs/photo-2mp.png"
convert "$photo" -type TrueColor "$tmp/d24.tif"
convert "$photo" -colors 256 -type Palette "$tmp/d8.tif"
convert "$photo" -colorspace gray -colors 16 -type Palette "$tmp/d4.tif"
convert "$photo" -colorspace gray -threshold 50% -type Bilevel "$tmp/d1.tif"
pages=()
for i in $(seq 10); do pages+=("$tmp/d24.tif" "$tmp/d8.tif" "$tmp/d4.tif" "$tmp/d1.tif"); done
convert "${pages[@]}" -compress LZW "$tmp/in.tif"
[ "$(identify "$tmp/in.tif" | wc -l)" = 40 ] || { echo "the 40-page TIFF was not made"; exit 1; }
load() { awk '{ print $1 }' /proc/loadavg; }

# ours: "WALL CPU PAGES-EQUAL LOW-BYTE" (ms per Split-Save All, the pages equal to tiffsplit's, the
# largest difference of a 16-bit palette entry).
ours() {
  rm -rf "$tmp/ours" && mkdir -p "$tmp/ours"
  bench_run env QUILLORA_BENCH_TIFF="$tmp/in.tif" QUILLORA_BENCH_OUT="$tmp/ours" "${pin[@]}" "$bench" \
    --benchmark_filter='^BM_SplitSaveAll(/|$)' --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
if b.get("error_occurred"):
    print("error", b.get("error_message", "?"), file=sys.stderr)
    sys.exit(1)
u = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
print("%.0f %.0f %d %d" % (b["real_time"] * u, b["cpu_time"] * u, b.get("pages_equal_to_tiffsplit", 0),
                           b.get("palette_entry_max_diff", -1)))'
}
# theirs: "WALL CPU" of convert's split.
theirs() {
  rm -rf "$tmp/im" && mkdir -p "$tmp/im"
  run_ms "${pin[@]}" convert -limit thread 1 "$tmp/in.tif" +adjoin "$tmp/im/out_%03d.tiff"
}

echo "Input: 40 pages of 1600 x 1200 (24, 8, 4, 1 bits), LZW, $(($(stat -c %s "$tmp/in.tif") / 1000000)) MB"
echo "Both on core $bench_cpu (taskset), one thread, $rounds interleaved rounds; load (1 min) at the start: $(load)"
: >"$tmp/times"
for round in $(seq "$rounds"); do
  l=$(load)
  ((round % 2)) || read -r tw tc < <(theirs)
  read -r ow oc eq low < <(ours) || { echo "our split failed or differs from tiffsplit's"; exit 1; }
  [ "$eq" = 40 ] || { echo "only $eq of 40 pages equal tiffsplit's"; exit 1; }
  [ "$(ls "$tmp/ours" | wc -l)" = 40 ] || { echo "ours did not write 40 pages"; exit 1; }
  ((round % 2 == 0)) || read -r tw tc < <(theirs)
  [ "$(ls "$tmp/im" | wc -l)" = 40 ] || { echo "convert did not write 40 pages"; exit 1; }
  echo "$ow $oc $tw $tc $l" >>"$tmp/times"
done
python3 - "$tmp/times" "$low" <<'PY'
import statistics, sys
rows = [list(map(float, l.split())) for l in open(sys.argv[1])]
med = [statistics.median(r[i] for r in rows) for i in range(5)]
print(f"{'case':16} {'ours ms':>8} {'convert ms':>11} {'ours / convert':>15} {'ours cpu':>9} {'convert cpu':>12} "
      f"{'ours / convert':>15} {'load':>5}")
print(f"{'Split-Save All':16} {med[0]:8.0f} {med[2]:11.0f} {med[0] / med[2]:15.2f} {med[1]:9.0f} {med[3]:12.0f} "
      f"{med[1] / med[3]:15.2f} {med[4]:5.2f}")
print("pages: all 40 equal libtiff's tiffsplit pages: the pixels; where the depth is kept the indices and the")
print("palette at 8 bits a channel (ours: the reference's high byte times 257); the largest difference of a")
print(f"full 16-bit palette entry (the reference's low byte, not kept): {sys.argv[2]}")
PY
bench_done
