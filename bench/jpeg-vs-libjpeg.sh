#!/usr/bin/env bash
# The JPEG writer on the standard 24-megapixel photo (photo-24mp.ppm, 4:4:4, baseline) against
# libjpeg at the same settings, at quality 75 and 85, in the same process from pixels in memory to
# a file (src/codecs/clsJPG_benchmark.cpp): ours / libjpeg with the standard tables (one pass) and
# ours / libjpeg -optimize (tables from the image's counts, as ours). ROUNDS runs (default 6) of
# the benchmark, each three encodes of every side in a turning order, pinned to one core (CPU,
# default the last one); the medians of the rounds' ratios are printed, with the kernel that ran
# (QUILLORA_BENCH_JPG_KERNEL asks for one: auto, avx512, avx2, sse2, portable). Checked first:
# ImageMagick reads our file at the input's size, and its PSNR against the input is within 0.5 dB
# of libjpeg's file at the same quality.
#   bench/jpeg-vs-libjpeg.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/codecs/quillora_codecs_benchmark"
rounds=${ROUNDS:-6}
bench_need compare "ImageMagick's compare is needed"
bench_prepare "$bench" quillora_codecs_benchmark "$inputs/photo-24mp.ppm"
inputs=$(cd "$inputs" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { # run JSON-FILE [OUT-FOLDER]: one run of both qualities, its printed table in JSON-FILE.txt
  bench_run env QUILLORA_BENCH_INPUTS="$inputs" ${2:+QUILLORA_BENCH_OUT="$2"} "${pin[@]}" "$bench" \
    --benchmark_filter='^BM_JpegEncode24MP_VsLibjpeg/' --benchmark_out="$1" --benchmark_out_format=json \
    >"$1.txt" 2>/dev/null
}
mkdir -p "$tmp/out"
run "$tmp/check.json" "$tmp/out"
kernel=$(sed -n 's/.*our kernel: \([a-z0-9]*\) (asked for: \([a-z0-9]*\)).*/\1 (asked for \2)/p' "$tmp/check.json.txt" | head -n 1)
psnr() { (compare -metric PSNR "$1" "$inputs/photo-24mp.ppm" null: 2>&1 || true) | sed 's/ .*//'; }
for q in 75 85; do
  [ "$(identify -format '%wx%h' "$tmp/out/ours-q$q.jpg")" = "$(identify -format '%wx%h' "$inputs/photo-24mp.ppm")" ] ||
    { echo "our file at quality $q is not read at the input's size"; exit 1; }
  o=$(psnr "$tmp/out/ours-q$q.jpg") l=$(psnr "$tmp/out/libjpeg-q$q.jpg")
  awk -v o="$o" -v l="$l" 'BEGIN { exit !(o + 0.5 >= l) }' ||
    { echo "quality $q: our file's PSNR $o dB, libjpeg's $l dB"; exit 1; }
  echo "quality $q checked: PSNR against the input ours $o dB, libjpeg (standard tables) $l dB"
done
for r in $(seq "$rounds"); do run "$tmp/r$r.json"; done
python3 - "$tmp" "$rounds" "$kernel" "$bench_cpu" <<'PY'
import json, re, statistics, sys
tmp, rounds, kernel, cpu = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
rows = {}
for r in range(1, rounds + 1):
    for b in json.load(open(f"{tmp}/r{r}.json"))["benchmarks"]:
        q = b["name"].split("/")[1]
        rows.setdefault(q, []).append((b["real_time"], b["libjpeg_standard_ms"], b["libjpeg_optimised_ms"],
                                       b["ratio_vs_libjpeg_standard_tables"], b["ratio_vs_libjpeg_optimize"]))
print(f"photo-24mp, 4:4:4, our kernel {kernel}, core {cpu}; medians of {rounds} rounds")
print(f"{'quality':8} {'ours ms':>8} {'libjpeg ms':>11} {'ours / libjpeg':>15} {'-optimize ms':>13} {'ours / -optimize':>17}")
for q, v in sorted(rows.items()):
    m = [statistics.median(x[i] for x in v) for i in range(5)]
    print(f"{q:8} {m[0]:8.1f} {m[1]:11.1f} {m[3]:15.2f} {m[2]:13.1f} {m[4]:17.2f}")
PY
bench_done
