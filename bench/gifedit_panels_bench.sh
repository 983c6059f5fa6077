#!/usr/bin/env bash
# The GIF editor's Extract All and Resize on the standard 120-frame 640 x 480 animation (anim-120.gif
# of ../shared/tools/make-bench-inputs), against the reference tools in the same run:
#   Extract All as the animation shows them   convert -limit thread 1 anim-120.gif -coalesce
#                                            +adjoin f%03d.gif                                  (aim 2)
#   Resize 60 %                              gifsicle --resize-method sample --scale 0.6        (aim 2)
#   Resize 140 %                             gifsicle --resize-method sample --scale 1.4        (aim 2)
# The editor refuses backgrounds wider than 800 pixels, so the 140 % case runs on the animation cut
# to 400 x 300 (gifsicle --crop), for both sides. Medians of ROUNDS runs (default 3); above 1 the
# editor takes longer.
#   bench/gifedit_panels_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gifedit/quillora_gifedit_benchmark"
anim="$inputs/anim-120.gif"
rounds=${ROUNDS:-3}
bench_prepare "$bench" quillora_gifedit_benchmark "$anim"
bench_need convert "ImageMagick's convert is needed"
bench_need gifsicle "gifsicle is needed (apt-get install gifsicle)"
export QT_QPA_PLATFORM=offscreen
small="$inputs/anim-120-400x300.gif"
[ -s "$small" ] || gifsicle --no-warnings --crop 0,0+400x300 "$anim" -o "$small"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { python3 -c 'import statistics,sys; print("%.1f" % statistics.median(map(float, sys.argv[1:])))' "$@"; }
ref_ms() { # the median wall time of a command, in ms
  local t=() t0
  for ((r = 0; r < rounds; r++)); do
    t0=$(now_ms); "$@" >/dev/null 2>&1; t+=($(( $(now_ms) - t0 )))
  done
  median "${t[@]}"
}
ours_ms() { # the median real time of one benchmark case, in ms
  QUILLORA_BENCH_GIF="$anim" QUILLORA_BENCH_GIF_SMALL="$small" bench_run "$bench" --benchmark_filter="^$1/" \
    --benchmark_repetitions="$rounds" --benchmark_format=json 2>/dev/null | python3 -c '
import json, statistics, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
print("%.1f" % statistics.median(b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]] for b in runs))'
}
extract=$(ours_ms BM_ExtractAllAsShown)
extract_ref=$(cd "$work" && ref_ms convert -limit thread 1 "$anim" -coalesce +adjoin f%03d.gif)
r60=$(ours_ms BM_Resize/60)
r60_ref=$(ref_ms gifsicle --no-warnings --resize-method sample --scale 0.6 "$anim" -o "$work/r60.gif")
r140=$(ours_ms BM_Resize/140)
r140_ref=$(ref_ms gifsicle --no-warnings --resize-method sample --scale 1.4 "$small" -o "$work/r140.gif")
python3 - "$extract" "$extract_ref" "$r60" "$r60_ref" "$r140" "$r140_ref" "$rounds" <<'PY'
import sys
e, er, a, ar, b, br, rounds = map(float, sys.argv[1:])
print(f"anim-120.gif, medians of {int(rounds)} rounds")
print(f"Extract All as shown  {e:8.1f} ms   convert -coalesce +adjoin {er:8.1f} ms   ratio {e / er:.2f} (aim 2)")
print(f"Resize 60 %           {a:8.1f} ms   gifsicle --scale 0.6      {ar:8.1f} ms   ratio {a / ar:.2f} (aim 2)")
print(f"Resize 140 % (400x300){b:8.1f} ms   gifsicle --scale 1.4      {br:8.1f} ms   ratio {b / br:.2f} (aim 2)")
PY
bench_done
