#!/usr/bin/env bash
# The colour-depth window's Set with Optimize and Globalize at 256 colours on every frame of the
# standard 120-frame animation (anim-120.gif of ../shared/tools/make-bench-inputs), against
# gifsicle --colors 256 of the same file (aim 2), and the same Set on 200 frames (the animation
# followed by its first 80 frames) against the 120-frame time (aim 1.8: the merge and its trial grow
# with the frame count, not with its square). Medians of ROUNDS runs (default 3).
#   bench/gifedit_changebpp_bench.sh [build folder] [inputs folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/gifedit/quillora_gifedit_benchmark"
anim="$inputs/anim-120.gif"
rounds=${ROUNDS:-3}
bench_prepare "$bench" quillora_gifedit_benchmark "$anim"
bench_need gifsicle "gifsicle is needed (apt-get install gifsicle)"
export QT_QPA_PLATFORM=offscreen
long="$inputs/anim-200.gif"
[ -s "$long" ] || gifsicle --no-warnings "$anim" "$anim" '#0-79' -o "$long"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { python3 -c 'import statistics,sys; print("%.1f" % statistics.median(map(float, sys.argv[1:])))' "$@"; }
ref_ms() {
  local t=() t0
  for ((r = 0; r < rounds; r++)); do
    t0=$(now_ms); "$@" >/dev/null 2>&1; t+=($(( $(now_ms) - t0 )))
  done
  median "${t[@]}"
}
ours_ms() {
  QUILLORA_BENCH_GIF="$anim" QUILLORA_BENCH_GIF_200="$long" "$bench" --benchmark_filter="^$1\$" \
    --benchmark_repetitions="$rounds" --benchmark_format=json 2>/dev/null | python3 -c '
import json, statistics, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
print("%.1f" % statistics.median(b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]] for b in runs))'
}
s120=$(ours_ms "BM_ChangeBPPSet/120/iterations:1")
s200=$(ours_ms "BM_ChangeBPPSet/200/iterations:1")
ref=$(ref_ms gifsicle --no-warnings --colors 256 "$anim" -o "$work/c.gif")
python3 - "$s120" "$s200" "$ref" "$rounds" <<'PY'
import sys
a, b, r, rounds = map(float, sys.argv[1:])
print(f"anim-120.gif, medians of {int(rounds)} rounds")
print(f"Set, 120 frames  {a:8.1f} ms   gifsicle --colors 256 {r:8.1f} ms   ratio {a / r:.2f} (aim 2)")
print(f"Set, 200 frames  {b:8.1f} ms   against 120 frames             ratio {b / a:.2f} (aim 1.8)")
PY
