#!/usr/bin/env bash
# Peak memory of opening the 24-megapixel photo (photo-24mp.png and photo-24mp.jpg of
# ../shared/tools/make-bench-inputs) into a bitmap as the program does (GdipLoadFileToDIB), against
# libpng and libjpeg decoding the same file from its bytes in memory into their own 24-bit pixels
# (src/core/basGDIProc_benchmark.cpp). Each case runs in a process of its own; the peak is the growth
# of the process's peak resident memory over the call. Printed: both peaks and their ratio, and ours
# against the aim of 1.3 times the bitmap's pixel bytes plus the file's bytes.
#   bench/decode-memory.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/core/quillora_core_benchmark"
bench_prepare "$bench" quillora_core_benchmark "$inputs/photo-24mp.png"

# counters NAME: "peak pixels file" in MiB of the benchmark case NAME, run alone.
counters() {
  QUILLORA_BENCH_INPUTS="$inputs" bench_run "$bench" --benchmark_filter="^$1/" --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
print(b.get("peak_MiB", -1), b.get("pixels_MiB", -1), b.get("file_MiB", -1))'
}

echo "Inputs: $inputs"
printf '%-6s %10s %12s %7s %14s %12s %10s\n' file "ours MiB" "library MiB" ratio "bitmap pixels" "aim (MiB)" "ours/aim"
for kind in PNG:Libpng JPEG:Libjpeg; do
  read -r ours pixels file < <(counters "BM_Peak${kind%%:*}_Ours")
  read -r lib libpixels _ < <(counters "BM_Peak${kind%%:*}_${kind##*:}")
  python3 - "${kind%%:*}" "$ours" "$pixels" "$file" "$lib" "$libpixels" <<'PY'
import sys
kind, ours, pixels, file, lib, libpixels = sys.argv[1], *map(float, sys.argv[2:])
aim = 1.3 * pixels + file
print(f"{kind:6} {ours:10.1f} {lib:12.1f} {ours / lib:7.2f} {pixels:14.1f} {aim:12.1f} {ours / aim:10.2f}")
print(f"{'':6} (the library's 24-bit pixels: {libpixels:.1f} MiB; 1.3 times those plus the file: "
      f"{1.3 * libpixels + file:.1f} MiB)")
PY
done
bench_done
