#!/usr/bin/env bash
# The single-file converter's saves of the standard 12-megapixel photo (4000 x 3000, 24 bits), each a
# whole menu command, against ImageMagick's convert writing the same format and depth from the same
# picture, one thread each:
#   PNG 24-bit       convert photo.ppm PNG24:out.png
#   TIFF 24-bit      convert photo.ppm -type TrueColor out.tiff
#   TGA 24-bit RLE   convert photo.ppm -compress RLE out.tga
#   PCX 24-bit       convert photo.ppm -type TrueColor out.pcx
#   JPEG 85 %        convert photo.ppm -quality 85 out.jpg
# Ours start with the photo in memory, so ImageMagick's read of the PPM (and its start-up) is timed
# alone, as "convert photo.ppm null:", and taken off each of its times; on a shared machine the
# difference of two wall times drowns in the noise, so ImageMagick's side is its processor time (one
# thread: the same as its wall time on an idle machine). Times in ms (ours: the mean wall time of
# three saves; convert: the median of three runs less the median of three reads) and the ratio ours /
# convert (the aim: 1.0 or below).
#   bench/convert-single-vs-convert.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/files/quillora_files_benchmark"
bench_need convert "ImageMagick's convert is needed"
bench_prepare "$bench" quillora_files_benchmark "$inputs/photo-12mp.ppm"
inputs=$(cd "$inputs" && pwd)
photo="$inputs/photo-12mp.ppm"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

im_runs() { # OUTPUT-SPEC OPTIONS...: the median processor time of three runs
  local o=$1 t=()
  shift
  for i in 1 2 3; do t+=("$(cpu_ms convert -limit thread 1 "$photo" "$@" "$o")"); done
  median "${t[@]}"
}
read_ms=$(im_runs null:)
im() { # OUTPUT-SPEC OPTIONS...: the write alone, the read taken off
  awk -v t="$(im_runs "$@")" -v r="$read_ms" 'BEGIN { print (t > r ? t - r : 0) }'
}
row() {
  awk -v n="$1" -v o="$2" -v t="$3" 'BEGIN { printf "%-24s %10.0f %12.0f %8.2f\n", n, o, t, (t > 0 ? o / t : 0) }'
}
echo "Input: $photo; one thread each; ImageMagick's read of it, $read_ms ms, taken off its times"
printf '%-24s %10s %12s %8s\n' case "ours ms" "convert ms" ratio
export QUILLORA_BENCH_INPUTS="$inputs" QUILLORA_BENCH_OUT="$tmp/o"
row "PNG 24-bit" "$(ours_ms "$bench" BM_ConverterSavePNG)" "$(im "PNG24:$tmp/x.png")"
row "TIFF 24-bit" "$(ours_ms "$bench" BM_ConverterSaveTIFF)" "$(im "$tmp/x.tiff" -type TrueColor)"
row "TGA 24-bit RLE" "$(ours_ms "$bench" BM_ConverterSaveTGA)" "$(im "$tmp/x.tga" -compress RLE)"
row "PCX 24-bit" "$(ours_ms "$bench" BM_ConverterSavePCX)" "$(im "$tmp/x.pcx" -type TrueColor)"
row "JPEG 85 %" "$(ours_ms "$bench" BM_ConverterSaveJPEG85)" "$(im "$tmp/x.jpg" -quality 85)"
