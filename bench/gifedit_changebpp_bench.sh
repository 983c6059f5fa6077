#!/usr/bin/env bash
# The colour-depth window's Set on every frame of the standard 120-frame animation (anim-120.gif of
# ../shared/tools/make-bench-inputs):
#   with Optimize alone at 64 colours, each frame's own palette reduced to 64 entries, against
#   gifsicle --colors 64 reducing each frame, cut out as a file of its own, in one batch run (-b)
#   (aim 2);
#   with Optimize and Globalize at 256 colours on 120 frames and on 200 (the animation followed by
#   its first 80 frames), one against the other (aim 1.8: the merge and its trial grow with the
#   frame count, not with its square). The frames each use 256 colours of their own, so the merge
#   ends with the window's message that only some frames fit, and nothing is compared with gifsicle
#   there (gifsicle --colors 256 makes one palette of all frames, work the window refuses).
# Medians of ROUNDS runs (default 3).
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
ours_ms() {
  QUILLORA_BENCH_GIF="$anim" QUILLORA_BENCH_GIF_200="$long" bench_run "$bench" --benchmark_filter="^$1\$" \
    --benchmark_repetitions="$rounds" --benchmark_format=json 2>/dev/null | python3 -c '
import json, statistics, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
print("%.1f" % statistics.median(b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]] for b in runs))'
}
o64=$(ours_ms "BM_ChangeBPPOptimize/120/iterations:1")
s120=$(ours_ms "BM_ChangeBPPSet/120/iterations:1")
s200=$(ours_ms "BM_ChangeBPPSet/200/iterations:1")
# gifsicle's side: the frames cut out once; each round reduces fresh copies of them in place.
mkdir -p "$work/frames"
gifsicle --no-warnings --explode "$anim" -o "$work/frames/f"
t=()
for ((r = 0; r < rounds; r++)); do
  rm -rf "$work/round" && cp -r "$work/frames" "$work/round"
  t0=$(now_ms)
  gifsicle --no-warnings -b --colors 64 "$work"/round/f.* >/dev/null 2>&1
  t+=($(($(now_ms) - t0)))
done
ref=$(median "${t[@]}")
python3 - "$o64" "$ref" "$s120" "$s200" "$rounds" <<'PY'
import sys
o, r, a, b, rounds = map(float, sys.argv[1:])
print(f"anim-120.gif, medians of {int(rounds)} rounds")
print(f"Set, Optimize to 64 colours     {o:8.1f} ms   gifsicle -b --colors 64, each frame {r:8.1f} ms   ratio {o / r:.2f} (aim 2)")
print(f"Set, Globalize 256, 120 frames  {a:8.1f} ms")
print(f"Set, Globalize 256, 200 frames  {b:8.1f} ms   against 120 frames   ratio {b / a:.2f} (aim 1.8)")
PY
bench_done
