#!/usr/bin/env bash
# The frame image editor's write-backs and undo store (anim-120.gif of ../shared/tools/make-bench-inputs,
# and a 1000 x 1000 frame of many colours made here):
#   the write-back of an edited 1000 x 1000 frame of many colours (optimal palette, error diffusion)
#   against convert in.png -dither FloydSteinberg -colors 256 out.gif               (aim: within 1.5)
#   Proceed over every ticked frame of anim-120.gif against 120 single write-backs     (aim: within 1.2)
#   an undo push of a 1920 x 1080 canvas against writing the same bitmap file         (aim: within 1.5)
#   a full store's renames                                                            (aim: well under 50 ms)
#   bench/gifedit_editimage_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gifedit/quillora_gifedit_benchmark"
anim="$inputs/anim-120.gif"
bench_prepare "$bench" quillora_gifedit_benchmark "$anim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The same many-colour picture as the benchmark paints: blue across, green down, a fine pattern in red.
python3 - "$work/many.ppm" <<'PY'
import sys
w = h = 1000
rows = bytearray()
for y in range(h):
    g = y * 255 // (h - 1)
    for x in range(w):
        rows += bytes((((x ^ y) * 7) & 0xFF, g, x * 255 // (w - 1)))
open(sys.argv[1], "wb").write(b"P6 1000 1000 255\n" + bytes(rows))
PY
convert "$work/many.ppm" "$work/many.png"
convert -size 1000x1000 xc:white "$work/one1000.gif"
export QT_QPA_PLATFORM=offscreen QUILLORA_BENCH_GIF="$anim" QUILLORA_BENCH_GIF_1000="$work/one1000.gif"
json=$(bench_run "$bench" --benchmark_filter='^BM_(WriteBackManyColours|ApplyToTickedFrames|SingleWriteBacks120|UndoPush1920|PlainWrite1920|FullStoreRotation)(/|$)' \
  --benchmark_format=json 2>/dev/null)
t0=$(now_ms)
for _ in 1 2 3; do convert -limit thread 1 "$work/many.png" -dither FloydSteinberg -colors 256 "$work/out.gif"; done
t1=$(now_ms)
python3 - "$json" "$(( (t1 - t0) / 3 ))" <<'PY'
import json, sys
b = {x["name"].split("/")[0]: x["real_time"] for x in json.loads(sys.argv[1])["benchmarks"]}
im = float(sys.argv[2])
wb = b["BM_WriteBackManyColours"]
print(f"write-back of 1000 x 1000, many colours  {wb:8.1f} ms   ImageMagick {im:6.0f} ms   ratio {wb / im:.2f} (aim 1.5)")
multi, single = b["BM_ApplyToTickedFrames"], b["BM_SingleWriteBacks120"]
print(f"Proceed over 120 ticked frames           {multi:8.1f} ms   120 write-backs {single:6.0f} ms   ratio {multi / single:.2f} (aim 1.2)")
push, plain = b["BM_UndoPush1920"], b["BM_PlainWrite1920"]
print(f"undo push 1920 x 1080                    {push:8.2f} ms   plain write {plain:6.2f} ms   ratio {push / plain:.2f} (aim 1.5)")
print(f"full store push (9 renames, a tiny write) {b['BM_FullStoreRotation']:7.2f} ms (aim well under 50)")
PY
bench_done
