#!/usr/bin/env bash
# The canvas's flood fill and colour replacement against ImageMagick on the same 24-megapixel picture
# (6000 x 4000, white with black bars that leave a gap at alternate ends, so one fill from the
# top-left pixel winds through all the white; the picture of src/viewport/raster/ToolFill_benchmark.cpp):
#   FillArea (solid, from 0,0)    convert -fill red -draw "color 0,0 floodfill"
#   ReplaceColorInDIB white->lime convert -fill lime -opaque white
# ImageMagick runs on one thread; its time is that of the command less that of reading the same file
# and writing nothing (convert in.ppm null:) run just before it. Ours is the operation alone on the
# picture in memory. Processor time (user + system), medians over the rounds; the ratio is ours /
# convert's (a third or less: the aim is met). The 500-dab filter-pixels stroke is reported as well.
# Ours and convert run on the same core (CPU, default the last one). Checked after the timing: the
# fill's and the replacement's results are ImageMagick's, pixel for pixel (see im_agreement in
# common.sh).
#   bench/tools-vs-imagemagick.sh [build folder]
# Environment: ROUNDS (default 3).
. "$(dirname "$0")/common.sh" "$@"
rounds=${ROUNDS:-3}
exe="$build/src/viewport/quillora_viewport_benchmark"
bench_need convert "ImageMagick's convert is needed (apt-get install imagemagick)"
[ -x "$exe" ] || { echo "build $exe first (ninja -C $build quillora_viewport_benchmark)"; exit 1; }
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
image="$tmp/serpentine.ppm"
python3 - "$image" <<'PY'
import sys
W, H = 6000, 4000
white = b"\xff" * (3 * W)
even = b"\x00" * (3 * (W - 100)) + b"\xff" * 300
odd = b"\xff" * 300 + b"\x00" * (3 * (W - 100))
with open(sys.argv[1], "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (W, H))
    for y in range(H):
        f.write((even if (y // 100) % 2 == 0 else odd) if y % 100 == 50 else white)
PY


: >"$tmp/fill.im"; : >"$tmp/opaque.im"; : >"$tmp/ours.txt"
for round in $(seq "$rounds"); do
  bench_run "${pin[@]}" "$exe" --benchmark_filter='BM_(FloodFill|ReplaceColorInDIB|FilterPixelsStroke500)' \
    --benchmark_format=csv 2>/dev/null | grep '^"BM_' >>"$tmp/ours.txt"
  base=$(cpu_ms "${pin[@]}" convert -limit thread 1 "$image" null:)
  t=$(cpu_ms "${pin[@]}" convert -limit thread 1 "$image" -fill red -draw "color 0,0 floodfill" null:)
  echo $((t - base)) >>"$tmp/fill.im"
  base=$(cpu_ms "${pin[@]}" convert -limit thread 1 "$image" null:)
  t=$(cpu_ms "${pin[@]}" convert -limit thread 1 "$image" -fill lime -opaque white null:)
  echo $((t - base)) >>"$tmp/opaque.im"
done

# shellcheck disable=SC2046 # one number a word
ours() { median $(grep "^\"$1\"" "$tmp/ours.txt" | awk -F, '{ print $4 }'); } # cpu_time, ms
printf '%-28s %10s %12s %16s\n' operation "ours (ms)" "convert (ms)" "ours / convert"
for pair in "BM_FloodFill fill" "BM_ReplaceColorInDIB opaque"; do
  set -- $pair
  # shellcheck disable=SC2046
  o=$(ours "$1"); m=$(median $(cat "$tmp/$2.im"))
  awk -v n="$1" -v o="$o" -v m="$m" 'BEGIN { printf "%-28s %10.1f %12d %16.3f\n", n, o, m, (m > 0 ? o / m : 0) }'
done
for arg in 0 1; do
  printf '%-28s %10.1f\n' "BM_FilterPixelsStroke500/$arg" "$(ours "BM_FilterPixelsStroke500/$arg")"
done
# Checked: the fill and the replacement give ImageMagick's result, pixel for pixel.
names=(FloodFill ReplaceColorInDIB)
magick_ops=("-fill red -floodfill +0+0 white" "-fill lime -opaque white")
tolerance=("0 0" "0 0")
im_agreement "$exe" "$image" "$tmp"
bench_done
