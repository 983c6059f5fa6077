#!/usr/bin/env bash
# One panel of the file browser's thumbnail view: 48 photos of 12 megapixels (JPEG, crops of the
# standard photo) each loaded as a tile of at most 100 x 100 by the browse loader, one thread,
# against ImageMagick's mogrify -define jpeg:size=200x200 -thumbnail 100x100 on the same 48 files,
# one thread; ours also with 3 worker threads decoding ahead beside the loader's own (4 threads),
# against 4 mogrify processes of one thread each sharing the files. Wall times in ms and the ratio
# ours / mogrify's (the aim: 1.0 or below).
#   bench/browse-thumbs-vs-mogrify.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/files/quillora_files_benchmark"
n=${N:-48}

bench_need convert "ImageMagick's convert is needed"
bench_need mogrify "ImageMagick's mogrify is needed"
bench_prepare "$bench" quillora_files_benchmark "$inputs/photo-24mp.ppm"

inputs=$(cd "$inputs" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
photos="$inputs/thumbs-4000x3000-$n"
if [ "$(ls "$photos" 2>/dev/null | wc -l)" != "$n" ]; then
  rm -rf "$photos"
  mkdir -p "$photos"
  args=()
  for ((i = 0; i < n; i++)); do
    args+=(\( mpr:p -crop "4000x3000+$(((i * 37) % 2000))+$(((i * 23) % 1000))" +repage
      -quality 90 -write "$photos/$(printf 'photo%03d' "$i").jpg" +delete \))
  done
  convert "$inputs/photo-24mp.ppm" -write mpr:p +delete "${args[@]}" null: 2>/dev/null || true
fi

echo "Inputs: $n photos of 4000 x 3000 in $photos"
printf '%-40s %10s %12s %8s\n' case "ours ms" "mogrify ms" ratio
# mogrify_ms PROCESSES FILE...: the wall time in ms of mogrify making the tiles of the files, shared
# round the given number of processes of one thread each, run side by side.
mogrify_ms() {
  local procs=$1 k i t0 part
  shift
  rm -rf "$tmp/t" && mkdir -p "$tmp/t"
  t0=$(now_ms)
  for ((k = 0; k < procs; k++)); do
    part=()
    for ((i = k + 1; i <= $#; i += procs)); do part+=("${!i}"); done
    [ "${#part[@]}" -gt 0 ] || continue
    mogrify -limit thread 1 -path "$tmp/t" -define jpeg:size=200x200 -thumbnail 100x100 "${part[@]}" \
      >/dev/null 2>&1 &
  done
  wait
  echo $(($(now_ms) - t0))
}
row() {
  awk -v n="$1" -v o="$2" -v t="$3" 'BEGIN { printf "%-40s %10.0f %12.0f %8.2f\n", n, o, t, (t > 0 ? o / t : 0) }'
}
row "$n tiles, one thread (mogrify: 1)" "$(ours_ms "$bench" BM_BrowseThumbnailPanel/0 QUILLORA_BENCH_THUMBS="$photos")" \
  "$(mogrify_ms 1 "$photos"/*.jpg)"
row "$n tiles, 3 decoding ahead (mogrify: 4)" \
  "$(ours_ms "$bench" BM_BrowseThumbnailPanel/3 QUILLORA_BENCH_THUMBS="$photos")" "$(mogrify_ms 4 "$photos"/*.jpg)"

# The browser window itself over a folder of 2,000 photos of 12 megapixels: Thumbnail draws panel 1
# (48 tiles) from the list view; Thumbnail then Next draws panels 1 and 2, timed together since panel
# 1 decodes panel 2's tiles ahead. The browser decodes on 3 workers beside the window's thread, so
# each row runs against 4 mogrify processes of one thread on the same files (48 or 96). The folder
# holds 96 distinct photos (panels 1 and 2) and, for the rest, hard links to them: only the listing
# sees those. The longest stretch without a yield to the event loop is printed too (aim: 50 ms).
browse="$inputs/browse-2000"
if [ "$(ls "$browse" 2>/dev/null | wc -l)" != 2000 ]; then
  rm -rf "$browse"
  mkdir -p "$browse"
  args=()
  for ((i = 0; i < 96; i++)); do
    args+=(\( mpr:p -crop "4000x3000+$(((i * 53) % 2000))+$(((i * 29) % 1000))" +repage
      -quality 90 -write "$browse/$(printf 'photo%04d' "$i").jpg" +delete \))
  done
  convert "$inputs/photo-24mp.ppm" -write mpr:p +delete "${args[@]}" null: 2>/dev/null || true
  for ((i = 96; i < 2000; i++)); do
    ln "$browse/$(printf 'photo%04d' $((i % 96))).jpg" "$browse/$(printf 'photo%04d' "$i").jpg"
  done
fi
panel_files() { for ((i = $1; i < $1 + $2; i++)); do printf '%s/photo%04d.jpg\n' "$browse" "$i"; done; }
json=$(bench_run env QUILLORA_BENCH_BROWSE="$browse" "$bench" --benchmark_filter='^BM_BrowserThumbnailPanel/' \
  --benchmark_format=json 2>/dev/null)
for c in "0 48 Thumbnail: panel 1, 48 tiles" "1 96 Thumbnail, Next: panels 1-2, 96 tiles"; do
  read -r arg count label <<<"$c"
  mapfile -t panel < <(panel_files 0 "$count")
  t=$(mogrify_ms 4 "${panel[@]}")
  read -r o gap < <(echo "$json" | python3 -c '
import json, sys
b = [x for x in json.load(sys.stdin)["benchmarks"] if x["name"].startswith("BM_BrowserThumbnailPanel/'"$arg"'/")][0]
print("%.1f %.1f" % (b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]], b["longest_gap_ms"]))')
  row "$label" "$o" "$t"
  echo "  longest stretch without a yield: $gap ms"
done

# Listing 10,000 files of mixed extensions with every format the browser reads, against find with
# the same -iname tests piped to sort -f.
list="$tmp/list"
mkdir -p "$list"
exts=(JPG png txt Tif bmp doc gif ani mp3)
(cd "$list" && for ((i = 0; i < 10000; i++)); do : >"$(printf 'file%05d' "$i").${exts[i % 9]}"; done)
names=()
for e in bmp gif jpg jpeg jpe wmf emf png apng tif tiff tga pcx ico cur ani jp2 j2k psd pict pct jng pbm pgm ppm hdr exr; do
  names+=(-o -iname "*.$e")
done
t0=$(now_ms)
for ((r = 0; r < 5; r++)); do find "$list" -maxdepth 1 -type f \( "${names[@]:1}" \) | sort -f >/dev/null; done
t=$(( ($(now_ms) - t0) / 5 ))
row "list 10,000 files, (All supported)" "$(ours_ms "$bench" BM_ListAllSupported QUILLORA_BENCH_LIST="$list")" "$t"
bench_done
