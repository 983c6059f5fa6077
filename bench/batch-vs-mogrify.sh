#!/usr/bin/env bash
# The batch converter and the batch resize, run as a user runs them (the window's Proceed, one file
# in memory at a time), against ImageMagick's mogrify on the same photos, one thread each:
#   N photos of 1600 x 1200 (JPEG, crops of the standard photo, default 100) to PNG
#       mogrify -format png -quality 65 (zlib level 6 and adaptive filters, as our writer)
#   the same to BMP                                 mogrify -format bmp -type TrueColor
#   M of them (default 100) to 640 x 480, nearest neighbour (the graphics library's resample)
#       mogrify -sample 640x480 -background white -gravity center -extent 640x480 -quality 75
#   the same, bilinear (the bitmap class's resampler)
#       mogrify -filter Triangle -resize 640x480 -background white -gravity center -extent 640x480
# Both sides read the JPEG files and write their results into an empty folder, pinned to one core
# (CPU, default the last one) and one thread (-limit thread 1), and both are timed the same way: as
# whole processes (ours: the benchmark executable running the window's batch once, its start-up
# with the toolkit's included; mogrify: its process). ROUNDS (default 3) interleaved rounds whose
# order turns (ours first in odd rounds, mogrify first in even ones), so that a change in the
# machine's load and the file cache touch both alike; the table gives the medians of the wall and
# the processor times in ms with the ratios ours / mogrify's (the aim: 1.0 or below), the batch's
# own time within our process beside them, and the load when the case ran. After the first round
# the converted pictures of both sides are compared pixel for pixel (they must be equal); the
# resized ones are counted and must all be 640 x 480 (the resamplers differ).
#   bench/batch-vs-mogrify.sh [build folder] [inputs folder]
#   CASES="png bmp nearest bilinear" (the cases to run), N, M, ROUNDS, CPU, BENCH (another benchmark
#   executable of ours)
. "$(dirname "$0")/common.sh" "$@"
bench=${BENCH:-$build/src/files/quillora_files_benchmark}
n=${N:-100}
m=${M:-100}
rounds=${ROUNDS:-3}
cases=${CASES:-png bmp nearest bilinear}

# The real ImageMagick (never a stand-in of the same name): version 7's magick, else version 6's
# own binaries.
if command -v magick >/dev/null && magick -version 2>/dev/null | grep -q '^Version: ImageMagick'; then
  im_convert=(magick) im_mogrify=(magick mogrify) im_compare=(magick compare)
elif command -v mogrify-im6.q16 >/dev/null && command -v convert-im6.q16 >/dev/null; then
  im_convert=(convert-im6.q16) im_mogrify=(mogrify-im6.q16) im_compare=(compare-im6.q16)
else
  echo "ImageMagick (magick, or mogrify-im6.q16 and convert-im6.q16) is needed"
  exit 1
fi
bench_prepare "$bench" quillora_files_benchmark "$inputs/photo-24mp.ppm"
command -v taskset >/dev/null || { echo "taskset (util-linux) is needed"; exit 1; }

inputs=$(cd "$inputs" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
photos="$inputs/batch-1600x1200-$n"
if [ "$(ls "$photos" 2>/dev/null | wc -l)" != "$n" ]; then
  rm -rf "$photos"
  mkdir -p "$photos"
  args=()
  for ((i = 0; i < n; i++)); do
    args+=(\( mpr:p -crop "1600x1200+$(((i * 397) % 4400))+$(((i * 211) % 2800))" +repage
      -quality 90 -write "$photos/$(printf 'photo%03d' "$i").jpg" +delete \))
  done
  "${im_convert[@]}" "$inputs/photo-24mp.ppm" -write mpr:p +delete "${args[@]}" null: 2>/dev/null || true
fi
some="$tmp/some"
mkdir -p "$some"
for f in $(ls "$photos" | head -n "$m"); do ln -s "$photos/$f" "$some/$f"; done

# ours CASE FILES-FOLDER: "WALL CPU INSIDE" in ms: the whole process of our batch (wall and processor
# time) and the batch's own wall time within it; its outputs in $tmp/o.
ours() {
  local TIMEFORMAT='%3R %3U %3S' t rc=0 cmd
  rm -rf "$tmp/o"
  cmd=(env QUILLORA_BENCH_BATCH="$2" QUILLORA_BENCH_OUT="$tmp/o" "${pin[@]}" "$bench" --benchmark_filter="^$1(/|\$)"
    --benchmark_format=json)
  t=$({ time "${cmd[@]}" >"$tmp/ours.json" 2>/dev/null; } 2>&1) || rc=$?
  bench_judge "$rc" "$tmp/ours.json" "${cmd[@]}" || return 1
  python3 - "$tmp/ours.json" "$t" <<'PY'
import json, sys
b = json.load(open(sys.argv[1]))["benchmarks"][0]
u = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
wall, user, system = (float(v) for v in sys.argv[2].split())
print("%.0f %.0f %.0f" % (wall * 1000, (user + system) * 1000, b["real_time"] * u))
PY
}
# theirs FILES-FOLDER OPTIONS...: "WALL CPU" of mogrify in ms, its outputs in $tmp/t.
theirs() {
  local d=$1
  shift
  rm -rf "$tmp/t" && mkdir -p "$tmp/t"
  run_ms "${pin[@]}" "${im_mogrify[@]}" -limit thread 1 -path "$tmp/t" "$@" "$d"/*.jpg
}
# differing EXT: the count of our outputs whose pixels differ from mogrify's (or that are missing).
differing() {
  local bad=0 f base ae
  for f in "$tmp/t"/*."$1"; do
    base=$(basename "$f" ".$1")
    ae=$("${im_compare[@]}" -metric AE "$f" "$tmp/o/${base}_jpg_"*".$1" null: 2>&1 >/dev/null || true)
    [ "$ae" = 0 ] || bad=$((bad + 1))
  done
  echo "$bad"
}
load() { awk '{ print $1 }' /proc/loadavg; }

declare -A title what folder ext
title[png]="convert $n to PNG" what[png]=BM_BatchConvertPNG folder[png]=$photos ext[png]=png
title[bmp]="convert $n to BMP" what[bmp]=BM_BatchConvertBMP folder[bmp]=$photos ext[bmp]=bmp
title[nearest]="resize $m to 640x480, nearest" what[nearest]=BM_BatchResizeNearest folder[nearest]=$some
title[bilinear]="resize $m to 640x480, bilinear" what[bilinear]=BM_BatchResizeBilinear folder[bilinear]=$some
declare -A opts
opts[png]="-format png -quality 65"
opts[bmp]="-format bmp -type TrueColor"
opts[nearest]="-sample 640x480 -background white -gravity center -extent 640x480 -quality 75"
opts[bilinear]="-filter Triangle -resize 640x480 -background white -gravity center -extent 640x480 -quality 75"

echo "Inputs: $n photos of 1600 x 1200 in $photos ($((m < n ? m : n)) for the resize)"
echo "ImageMagick: ${im_mogrify[*]} ($("${im_convert[@]}" -version | head -n 1)), -limit thread 1"
echo "Both on core $bench_cpu (taskset), whole processes, $rounds interleaved rounds; load (1 min) at the start: $(load)"
: >"$tmp/times"
for round in $(seq "$rounds"); do
  for c in $cases; do
    l=$(load)
    # shellcheck disable=SC2086 # the options are several words on purpose
    ((round % 2)) || read -r tw tc < <(theirs "${folder[$c]}" ${opts[$c]})
    read -r ow oc oi < <(ours "${what[$c]}" "${folder[$c]}") || { echo "our batch failed"; exit 1; }
    # shellcheck disable=SC2086
    ((round % 2 == 0)) || read -r tw tc < <(theirs "${folder[$c]}" ${opts[$c]})
    echo "$c $ow $oc $tw $tc $l $oi" >>"$tmp/times"
    if [ "$round" = 1 ]; then
      got=$(ls "$tmp/o" | wc -l)
      case $c in
        png | bmp)
          bad=$(differing "${ext[$c]}")
          echo "${title[$c]}: $got outputs, $bad differing in pixels from mogrify's"
          [ "$got" = "$n" ] && [ "$bad" = 0 ] || { echo "our outputs are not mogrify's"; exit 1; }
          ;;
        *)
          sizes=$(identify -format '%wx%h\n' "$tmp/o"/* | sort -u | tr '\n' ' ')
          echo "${title[$c]}: $got outputs of $sizes(other resamplers than mogrify's: the pixels not compared)"
          [ "$got" = "$((m < n ? m : n))" ] && [ "$sizes" = "640x480 " ] || { echo "our outputs are not right"; exit 1; }
          ;;
      esac
    fi
  done
  echo "round $round done (load $(load))"
done
printf '%-34s %9s %9s %12s %9s %9s %12s %10s %6s\n' case "ours ms" "IM ms" "ours / IM" "ours cpu" "IM cpu" \
  "ours / IM" "in process" "load"
for c in $cases; do
  awk -v c="$c" -v t="${title[$c]}" '$1 == c { ow[++k] = $2; oc[k] = $3; tw[k] = $4; tc[k] = $5; l[k] = $6; oi[k] = $7 }
    function med(a, n,   i, j, s, v) { for (i = 1; i <= n; i++) s[i] = a[i]
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (s[j] < s[i]) { v = s[i]; s[i] = s[j]; s[j] = v }
      return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2 }
    END { a = med(ow, k); b = med(tw, k); x = med(oc, k); y = med(tc, k)
      printf "%-34s %9.0f %9.0f %12.2f %9.0f %9.0f %12.2f %10.0f %6.1f\n", t, a, b, (b > 0 ? a / b : 0), x, y,
        (y > 0 ? x / y : 0), med(oi, k), med(l, k) }' "$tmp/times"
done
bench_done
