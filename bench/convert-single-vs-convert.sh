#!/usr/bin/env bash
# The single-file converter's saves of the standard 12-megapixel photo (4000 x 3000, 24 bits), each a
# whole menu command, against ImageMagick's convert writing the same format and depth from the same
# picture, one thread each:
#   PNG 24-bit       convert photo.ppm PNG24:out.png
#   TIFF 24-bit LZW  convert photo.ppm -type TrueColor -compress LZW out.tiff (our TIFF writer
#                    always compresses with LZW; uncompressed, ImageMagick's write is a copy of
#                    the pixels that vanishes beside its read)
#   TGA 24-bit RLE   convert photo.ppm -compress RLE out.tga
#   PCX 24-bit       convert photo.ppm -type TrueColor out.pcx
#   JPEG 85 %        convert photo.ppm -quality 85 out.jpg
# Ours start with the photo in memory, so ImageMagick's read of the PPM (and its start-up) is timed
# alone, as "convert photo.ppm null:", and taken off each of its times; on a shared machine the
# difference of two wall times drowns in the noise, so ImageMagick's side is its processor time (one
# thread: the same as its wall time on an idle machine). Each convert run writes its output REPS
# times (default 5) from the one read, so that a fast write still stands well above the noise of the
# read. Times in ms (ours: the mean wall time of three saves; convert: the median of three runs less
# the median of three reads, divided by REPS) and the ratio ours / convert (the aim: 1.0 or below).
#   bench/convert-single-vs-convert.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/files/quillora_files_benchmark"
bench_need convert "ImageMagick's convert is needed"
bench_prepare "$bench" quillora_files_benchmark "$inputs/photo-12mp.ppm"
inputs=$(cd "$inputs" && pwd)
photo="$inputs/photo-12mp.ppm"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

reps=${REPS:-5}
im_runs() { # REPS OUTPUT-SPEC OPTIONS...: the median processor time of three runs writing REPS times
  local n=$1 o=$2 t=() w=()
  shift 2
  for ((k = 0; k < n; k++)); do w+=(-write "$o"); done
  for i in 1 2 3; do t+=("$(cpu_ms convert -limit thread 1 "$photo" "$@" "${w[@]}" null:)"); done
  median "${t[@]}"
}
read_ms=$(im_runs 0 null:)
im() { # OUTPUT-SPEC OPTIONS...: one write alone, the read taken off
  awk -v t="$(im_runs "$reps" "$@")" -v r="$read_ms" -v n="$reps" 'BEGIN { print (t > r ? (t - r) / n : 0) }'
}
row() {
  awk -v n="$1" -v o="$2" -v t="$3" 'BEGIN { printf "%-24s %10.1f %12.1f %8.2f\n", n, o, t, (t > 0 ? o / t : 0) }'
}
echo "Input: $photo; one thread each; ImageMagick's read of it, $read_ms ms, taken off its times;"
echo "each convert run writes its output $reps times"
printf '%-24s %10s %12s %8s\n' case "ours ms" "convert ms" ratio
export QUILLORA_BENCH_INPUTS="$inputs" QUILLORA_BENCH_OUT="$tmp/o"
row "PNG 24-bit" "$(ours_ms "$bench" BM_ConverterSavePNG)" "$(im "PNG24:$tmp/x.png")"
row "TIFF 24-bit LZW" "$(ours_ms "$bench" BM_ConverterSaveTIFF)" "$(im "$tmp/x.tiff" -type TrueColor -compress LZW)"
row "TGA 24-bit RLE" "$(ours_ms "$bench" BM_ConverterSaveTGA)" "$(im "$tmp/x.tga" -compress RLE)"
row "PCX 24-bit" "$(ours_ms "$bench" BM_ConverterSavePCX)" "$(im "$tmp/x.pcx" -type TrueColor)"
row "JPEG 85 %" "$(ours_ms "$bench" BM_ConverterSaveJPEG85)" "$(im "$tmp/x.jpg" -quality 85)"
bench_done
