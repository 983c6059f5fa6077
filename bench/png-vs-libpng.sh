#!/usr/bin/env bash
# PNG decoding and encoding against libpng on the standard inputs of ../shared/tools/make-bench-inputs:
#   decode rgba-24mp.png (24 MP RGBA), palette-interlaced.png (12 MP, 256 colours, Adam7) and
#   photo-24mp.png (24 MP RGB), from the file's bytes in memory to decoded pixels in new memory;
#   encode photo-2mp.png at 24 bits and rgba-24mp.png at 32 bits, from pixels to a file on disk,
#   libpng set as our writer works (compression level 9, filter None).
# Checked before the timing: our decoded pixels are libpng's (the palette picture as our 32-bit
# bitmap against libpng's indices spread through the palette into the same bytes), and libpng reads
# the source pixels back from each file we write. libpng's output buffers get the same huge-page
# memory as ours, so that first touching memory weighs the same on both sides.
# Both codecs run in the same process on the same bytes (src/codecs/clsPNG_benchmark.cpp), pinned to
# one core (CPU, default the last one); the ratio is ours / libpng's: below 1 means we are faster.
# The aim for decoding is 1.0 or below.
#   bench/png-vs-libpng.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/codecs/quillora_codecs_benchmark"
bench_prepare "$bench" quillora_codecs_benchmark "$inputs/rgba-24mp.png"
for f in palette-interlaced.png photo-24mp.png photo-2mp.png; do
  [ -s "$inputs/$f" ] || { "$root/../shared/tools/make-bench-inputs" "$inputs" >/dev/null; break; }
done

echo "Inputs: $inputs; on core $bench_cpu; ratio ours / libpng"
QUILLORA_BENCH_INPUTS="$inputs" bench_run "${pin[@]}" "$bench" --benchmark_filter='BM_PNG_' 2>/dev/null |
  grep -E '^(decode|encode) '
bench_done
