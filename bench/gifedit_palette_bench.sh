#!/usr/bin/env bash
# The palette window (anim-120.gif of ../shared/tools/make-bench-inputs; gifsicle makes the
# 1920 x 1080 copy and the copy on one 256-colour palette once beside it):
#   one step of the preview player at 1920 x 1080                                 (aim: under 40 ms)
#   deleting an entry of the global palette of the one-palette copy, every pixel of its 120 frames
#   remapped, against one plain lookup-table pass over the same pixels           (aim: within 2 times)
#   "Clear unsed &/or duplicated" over anim-120.gif against the same pass         (aim: within 2 times)
#   bench/gifedit_palette_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gifedit/quillora_gifedit_benchmark"
anim="$inputs/anim-120.gif"
big="$inputs/anim-120-1080.gif"
one="$inputs/anim-120-256.gif"
bench_prepare "$bench" quillora_gifedit_benchmark "$anim"
bench_need gifsicle "gifsicle makes the 1920 x 1080 and the one-palette inputs"
[ -s "$big" ] || gifsicle --no-warnings --resize 1920x1080 "$anim" -o "$big"
[ -s "$one" ] || gifsicle --no-warnings --colors 256 "$anim" -o "$one"
export QT_QPA_PLATFORM=offscreen QUILLORA_BENCH_GIF_1080="$big" QUILLORA_BENCH_GIF_256="$one" QUILLORA_BENCH_GIF="$anim"

out=$(bench_run "$bench" --benchmark_filter='^BM_Palette' --benchmark_format=json 2>/dev/null)
python3 - "$out" <<'PY'
import json, sys
b = {x["name"].split("/")[0]: x for x in json.loads(sys.argv[1])["benchmarks"]}
step = b["BM_PalettePreviewStep"]["real_time"]
dele = b["BM_PaletteDeleteEntry"]["real_time"]
tidy = b["BM_PaletteTidy"]["real_time"]
lut = b["BM_PaletteLutPass"]["real_time"]
print(f"preview step at {int(b['BM_PalettePreviewStep']['width'])} x {int(b['BM_PalettePreviewStep']['height'])}"
      f"           {step:8.2f} ms (aim 40)")
print(f"lookup-table pass over the 120 frames      {lut:8.2f} ms")
print(f"delete a global entry (one palette)        {dele:8.2f} ms   ratio {dele / lut:.2f} (aim 2)")
print(f"clear unused / duplicated (anim-120.gif)   {tidy:8.2f} ms   ratio {tidy / lut:.2f} (aim 2)")
PY
bench_done
