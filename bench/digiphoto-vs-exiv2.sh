#!/usr/bin/env bash
# The digital-photo window's two heavy paths against the reference tools, in the same run on the
# same files (src/files/photo/frmQvDigiPhoto_benchmark.cpp):
#   entries: the EXIF dates of a folder of COUNT photos (2000; small JPEGs with an EXIF block added
#     by exiftool, each its own file) as the window builds its entries, against one
#     `exiv2 -g Exif.Photo.DateTimeOriginal -Pv` process over the same files; the dates are checked
#     to agree first;
#   stamp: the 12-megapixel benchmark photo (with an EXIF block) stamped with its date, JPEG at 85
#     and the EXIF block put back, against `convert photo.jpg -annotate ... -quality 85 out.jpg` (one
#     thread) followed by `exiftool -tagsFromFile photo.jpg out.jpg`; the copy's EXIF tags are
#     checked. exiftool's start-up (Perl and its modules) outweighs the copy of one block, so it
#     runs over STAMPS copies of the stamped file at once (10) and its time is divided by them.
# Medians of RUNS runs (wall time); the ratios are ours over theirs (aim: 1 or below).
#   bench/digiphoto-vs-exiv2.sh [build folder] [inputs folder]
# Environment: RUNS (5), COUNT (2000), STAMPS (10).
. "$(dirname "$0")/common.sh" "$@"
runs=${RUNS:-5}
count=${COUNT:-2000}
stamps=${STAMPS:-10}
bench="$build/src/files/quillora_files_benchmark"
bench_need exiv2 "exiv2 is needed (apt-get install exiv2)"
bench_need exiftool "exiftool is needed (apt-get install libimage-exiftool-perl)"
bench_need convert "ImageMagick is needed"
bench_prepare "$bench" quillora_files_benchmark "$inputs/photo-12mp.jpg"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/folder" "$tmp/stamp" "$tmp/out" "$tmp/copies"
convert -size 640x480 plasma:fractal -seed 7 -quality 85 "$tmp/small.jpg"
exiftool -q -overwrite_original -Make=Canon "-Model=PowerShot S45" "-DateTimeOriginal=2005:06:07 08:09:10" \
  -ExifImageWidth=640 -ExifImageHeight=480 "$tmp/small.jpg"
for i in $(seq -w 1 "$count"); do cp "$tmp/small.jpg" "$tmp/folder/p$i.jpg"; done
cp "$inputs/photo-12mp.jpg" "$tmp/stamp/photo.jpg"
exiftool -q -overwrite_original -Make=Canon "-Model=PowerShot S45" "-DateTimeOriginal=2005:06:07 08:09:10" \
  -ExposureTime=1/60 -FNumber=2.8 -ISO=100 -ExifImageWidth=4000 -ExifImageHeight=3000 "$tmp/stamp/photo.jpg"

# Agreement: exiv2's dates are the 2000 dates the entries carry (all the same here, and all listed).
n=$(exiv2 -g Exif.Photo.DateTimeOriginal -Pv "$tmp"/folder/*.jpg 2>/dev/null | grep -c '2005:06:07 08:09:10')
[ "$n" = "$count" ] || { echo "exiv2 read $n dates of $count" >&2; exit 1; }
ours_count=$(QUILLORA_BENCH_PHOTO_DIR=$tmp/folder bench_run "$bench" --benchmark_filter='^BM_DigiPhoto_Entries$' \
  --benchmark_min_time=0 --benchmark_format=csv 2>/dev/null | tail -n1 | awk -F, '{ print $NF }')
echo "entries: $count photos of $(stat -c %s "$tmp/small.jpg") bytes; ours listed ${ours_count:-?}"

ours_ms() { # the mean wall time in ms of one run of a benchmark
  bench_run "$bench" --benchmark_filter="^$1\$" --benchmark_min_time=0 --benchmark_repetitions=1 --benchmark_format=csv \
    2>/dev/null | awk -F, -v n="\"$1\"" '$1 == n { printf "%.1f", $3 }'
}
e_ours=() e_theirs=() s_ours=() s_theirs=()
for _ in $(seq "$runs"); do
  e_ours+=("$(QUILLORA_BENCH_PHOTO_DIR=$tmp/folder ours_ms BM_DigiPhoto_Entries)")
  t0=$(now_ms)
  exiv2 -g Exif.Photo.DateTimeOriginal -Pv "$tmp"/folder/*.jpg >/dev/null 2>&1
  e_theirs+=("$(( $(now_ms) - t0 ))")
  rm -f "$tmp"/out/*
  s_ours+=("$(QUILLORA_BENCH_STAMP_PHOTO=$tmp/stamp/photo.jpg QUILLORA_BENCH_OUT=$tmp/out ours_ms BM_DigiPhoto_Stamp)")
  t0=$(now_ms)
  convert -limit thread 1 "$tmp/stamp/photo.jpg" -font Liberation-Sans -pointsize 48 -fill white -gravity SouthWest \
    -annotate +20+22 '2005:06:07' -quality 85 "$tmp/theirs.jpg"
  t1=$(now_ms)
  rm -f "$tmp"/copies/*
  for ((k = 0; k < stamps; k++)); do cp "$tmp/theirs.jpg" "$tmp/copies/c$k.jpg"; done
  t2=$(now_ms)
  exiftool -q -overwrite_original -tagsFromFile "$tmp/stamp/photo.jpg" "$tmp"/copies/*.jpg
  t3=$(now_ms)
  s_theirs+=("$((t1 - t0 + (t3 - t2) / stamps))")
done
[ "$(exiftool -s -EXIF:all "$tmp/out/photo_S.jpg" | grep -c .)" -ge 8 ] ||
  { echo "our stamped copy lacks the photo's EXIF tags" >&2; exit 1; }
[ "$(exiftool -s -EXIF:all "$tmp/copies/c0.jpg" | grep -c .)" -ge 8 ] ||
  { echo "exiftool's copy lacks the photo's EXIF tags" >&2; exit 1; }
em=$(median "${e_ours[@]}") et=$(median "${e_theirs[@]}")
sm=$(median "${s_ours[@]}") st=$(median "${s_theirs[@]}")
printf 'entries of %s photos: ours %s ms, exiv2 %s ms, ratio %s\n' "$count" "$em" "$et" \
  "$(awk -v a="$em" -v b="$et" 'BEGIN { printf "%.2f", a / b }')"
printf 'stamping a 12 MP photo: ours %s ms, convert + exiftool (over %s files a run) %s ms, ratio %s\n' "$sm" "$stamps" "$st" \
  "$(awk -v a="$sm" -v b="$st" 'BEGIN { printf "%.2f", a / b }')"
bench_done
