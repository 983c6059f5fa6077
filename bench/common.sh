# shellcheck shell=bash
# Shared set-up of the benchmark scripts, sourced with the script's arguments:
#   . "$(dirname "$0")/common.sh" "$@"
# Sets root (the repository), build (argument 1, else QUILLORA_BUILD_DIR, else build under the root)
# and inputs (argument 2, else bench-inputs in the build folder).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${QUILLORA_BUILD_DIR:-$root/build}}
inputs=${2:-$build/bench-inputs}
# Full paths: a script may run a step in another folder.
build=$(cd "$build" 2>/dev/null && pwd || echo "$build")
inputs=$(cd "$inputs" 2>/dev/null && pwd || echo "$inputs")

# The core every timed command runs on (taskset -c): CPU (also read as BENCH_CPU, CORE or
# BENCH_CORE), else the last core this process may use; pin runs a command there.
bench_cpu=${CPU:-${BENCH_CPU:-${CORE:-${BENCH_CORE:-$(taskset -cp $$ | sed 's/.*: //; s/.*[,-]//')}}}}
pin=(taskset -c "$bench_cpu")

# Every run of a benchmark executable of ours goes through bench_run; its failures are collected in
# one file for the whole script (and its subshells) and bench_done, the script's last line, reports
# them. Messages go to the script's own standard error (descriptor 3), even where a caller throws
# the executable's away.
exec 3>&2
bench_failures=$(mktemp)

# bench_run COMMAND...: runs COMMAND (a benchmark executable, possibly behind env and taskset),
# passing its output through. An exit status other than 0 (a crash at exit too), or a case that
# reports an error (Google Benchmark's "error_occurred" in JSON, "ERROR OCCURRED" on the console),
# is recorded as a failure and makes the call fail.
bench_run() {
  local out rc=0
  out=$(mktemp)
  "$@" >"$out" || rc=$?
  cat "$out"
  bench_judge "$rc" "$out" "$@" || rc=$?
  rm -f "$out"
  return "$rc"
}

# bench_judge STATUS OUTPUT-FILE COMMAND...: bench_run's verdict on a run that a caller made itself
# (to time the whole process, say): fails, and records the failure, unless STATUS is 0 and the
# output in OUTPUT-FILE reports no error.
bench_judge() {
  local rc=$1 out=$2 exe= a
  shift 2
  for a in "$@"; do case $a in *_benchmark) exe=$(basename "$a") ;; esac; done
  if [ "$rc" != 0 ]; then
    echo "FAILED: ${exe:-$1} exited with status $rc ($*)" | tee -a "$bench_failures" >&3
    return 1
  fi
  if grep -q -e '"error_occurred": true' -e 'ERROR OCCURRED' "$out"; then
    echo "FAILED: ${exe:-$1}: $(grep -o -e '"error_message": "[^"]*"' -e "ERROR OCCURRED: '[^']*'" "$out" |
      head -n 3 | tr '\n' ' ')" | tee -a "$bench_failures" >&3
    return 1
  fi
}

# bench_fail MESSAGE: records a failed check of an output (bench_done reports it) and prints it.
bench_fail() {
  echo "FAILED: $*" | tee -a "$bench_failures" >&3
}

# bench_done: the script's last step; fails when any run of a benchmark executable or any check of
# an output failed.
bench_done() {
  if [ -s "$bench_failures" ]; then
    echo "failures (runs of our benchmark executables, checks of their outputs):"
    cat "$bench_failures"
    rm -f "$bench_failures"
    exit 1
  fi
  rm -f "$bench_failures"
  echo "every run of our benchmark executables exited 0, no case reported an error"
}

# bench_need TOOL MESSAGE: stops with MESSAGE unless TOOL is on the PATH.
bench_need() {
  command -v "$1" >/dev/null || { echo "$2"; exit 1; }
}

# bench_prepare EXECUTABLE TARGET INPUT: stops unless the benchmark executable of ninja target TARGET
# is built; makes the standard inputs when the file INPUT is missing or empty.
bench_prepare() {
  [ -x "$1" ] || { echo "build $1 first (ninja -C $build $2)"; exit 1; }
  [ -s "$3" ] || "$root/../shared/tools/make-bench-inputs" "$inputs" >/dev/null
}

# The real ImageMagick, never whatever "convert" comes first on the PATH (a wrapper there may do more
# than ImageMagick does): ImageMagick 7's magick, else ImageMagick 6's convert-im6.q16 and its
# siblings. Links named convert, mogrify, compare and identify to the chosen binaries go first on the
# PATH, so that the scripts and the benchmark executables they start all call the same one; the
# choice is printed once. bench_magick is empty when neither is installed (bench_need then stops).
bench_magick=
if command -v magick >/dev/null; then
  bench_magick=$(command -v magick)
elif command -v convert-im6.q16 >/dev/null; then
  bench_magick=$(command -v convert-im6.q16)
fi
if [ -n "$bench_magick" ]; then
  bench_im_dir="$build/.bench-imagemagick"
  mkdir -p "$bench_im_dir" 2>/dev/null || bench_im_dir=$(mktemp -d)
  for tool in convert mogrify compare identify; do
    # ImageMagick 7 does what its links' names say; ImageMagick 6 has one binary for each tool.
    target=$bench_magick
    case "$bench_magick" in *-im6.q16) target=$(command -v "$tool-im6.q16" || true) ;; esac
    [ -n "$target" ] || continue
    # Made under a name of this run and renamed into place: scripts run side by side share the folder.
    [ "$(readlink "$bench_im_dir/$tool" 2>/dev/null)" = "$target" ] ||
      { ln -sfn "$target" "$bench_im_dir/$tool.$$" && mv -Tf "$bench_im_dir/$tool.$$" "$bench_im_dir/$tool"; }
  done
  unset tool target
  export PATH="$bench_im_dir:$PATH"
  echo "ImageMagick: $bench_magick ($("$bench_magick" -version | sed -n '1s/^Version: //p'))"
fi

# Limits that let ImageMagick hold the large pictures in memory (its default policy sends them to
# the disk cache, whose time says nothing about the operation).
export MAGICK_WIDTH_LIMIT=20000 MAGICK_HEIGHT_LIMIT=20000 MAGICK_AREA_LIMIT=2GP MAGICK_MEMORY_LIMIT=8GiB \
  MAGICK_MAP_LIMIT=8GiB MAGICK_DISK_LIMIT=16GiB

# im_real: the real ImageMagick binary (magick, else convert-im6.q16), never a wrapper of that name;
# empty when neither is installed.
im_real() {
  if command -v magick >/dev/null; then echo magick
  elif command -v convert-im6.q16 >/dev/null; then echo convert-im6.q16
  fi
}

# now_ms: the wall clock in milliseconds.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# im_op_ms INPUT OPERATOR...: ImageMagick's time in ms for the operators alone, on one thread of the
# core of pin: the input is read once into memory (mpr:) and the operators run on three copies of
# it; the same command without them (reading, and writing nothing) is subtracted, the rest divided
# by three.
im_op_ms() {
  local input=$1 reps=3 args=() t0 t1 t2
  shift
  for ((i = 0; i < reps; i++)); do args+=(mpr:src "$@" +delete); done
  t0=$(now_ms)
  "${pin[@]}" convert -limit thread 1 "$input" -write mpr:src +delete mpr:src -crop 1x1+0+0 null:
  t1=$(now_ms)
  "${pin[@]}" convert -limit thread 1 "$input" -write mpr:src +delete "${args[@]}" mpr:src -crop 1x1+0+0 null:
  t2=$(now_ms)
  echo $(( ((t2 - t1) - (t1 - t0)) / reps ))
}

# ours_ms EXECUTABLE CASE [ENV=VALUE...]: the mean wall time in ms of the Google Benchmark case
# CASE (an exact name) over its iterations, in one run of the executable on the core of pin.
ours_ms() {
  local exe=$1 name=$2
  shift 2
  bench_run env "$@" "${pin[@]}" "$exe" --benchmark_filter="^$name(/|\$)" --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
print("%.1f" % (b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]))'
}

# median V...: the median of the numbers.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# run_ms COMMAND...: "WALL CPU", the wall time and the processor time (user + system, the command's
# children included) of one run of the command in milliseconds, its output discarded. A machine
# shared with other work disturbs the processor time far less than the wall time.
run_ms() {
  local TIMEFORMAT='%3R %3U %3S' t
  t=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%d %d\n", a[1] * 1000, (a[2] + a[3]) * 1000 }'
}

# cpu_ms COMMAND...: the processor time alone.
cpu_ms() { run_ms "$@" | cut -d' ' -f2; }

# The comparisons of one-step image operations with ImageMagick on one picture. The caller sets the
# arrays names (our benchmark cases without BM_), magick_ops (ImageMagick's operators doing the same
# work, one text each) and optionally reps (how often each runs in one command, default 1) and
# compared (0 for a case whose results are not meant to agree pixel for pixel, default 1).

# im_agreement EXE IMAGE TMP [ENV=VALUE...]: our result of every case (written by the benchmark
# executable through QUILLORA_BENCH_OUT) against ImageMagick's on the same picture, taken at 16 bits
# (its 8-bit output is cut, not rounded, so it lies up to a level below); writes "NAME MAXDIFF SHARE"
# lines to TMP/agree.txt: the largest difference of a channel in levels of 0..255 and the share (%)
# of pixels with a channel more than one level off, a frame of 2 pixels left out (our filters leave
# the border as it was, ImageMagick reads beyond it). Our rounding alone stays within half a level.
# When the caller sets tolerance[i] ("MAXDIFF MAXSHARE", see bench_agrees), case i is checked too.
# shellcheck disable=SC2154 # names, magick_ops, compared and tolerance are the caller's
im_agreement() {
  local exe=$1 image=$2 tmp=$3 i ops
  shift 3
  : >"$tmp/agree.txt"
  for i in "${!names[@]}"; do
    if [ "${compared[$i]:-1}" = 0 ]; then
      echo "${names[$i]} - nan" >>"$tmp/agree.txt"
      continue
    fi
    bench_run env "$@" QUILLORA_BENCH_OUT="$tmp/ours.ppm" "$exe" --benchmark_filter="^BM_${names[$i]}(/|\$)" \
      --benchmark_min_time=0 >/dev/null 2>&1
    # shellcheck disable=SC2206 # the operators are several words on purpose
    ops=(${magick_ops[$i]})
    convert -limit thread 1 "$image" "${ops[@]}" -depth 16 "$tmp/im.ppm"
    echo "${names[$i]} $(convert "$tmp/ours.ppm" "$tmp/im.ppm" -compose difference -composite -shave 2x2 \
      -separate -evaluate-sequence max \( +clone -threshold 257 -format '%[fx:100*mean] ' -write info: \
      +delete \) -format '%[fx:255*maxima]' info: | awk '{ printf "%.2f %s", $2, $1 }')" >>"$tmp/agree.txt"
    # shellcheck disable=SC2086 # the tolerance is two words
    [ -z "${tolerance[$i]:-}" ] || bench_agrees "$tmp" "${names[$i]}" ${tolerance[$i]}
  done
  rm -f "$tmp/ours.ppm" "$tmp/im.ppm"
}

# bench_agrees TMP NAME MAXDIFF MAXSHARE: the check of case NAME in TMP/agree.txt (im_agreement's):
# our result lies within MAXDIFF levels of ImageMagick's in every channel, and at most MAXSHARE % of
# its pixels have a channel more than one level off. Prints the verdict; a result out of tolerance
# (or none) is recorded as a failure, which bench_done reports.
bench_agrees() {
  local tmp=$1 name=$2 most=$3 share=$4 got
  got=$(awk -v n="$name" '$1 == n { print $2, $3 }' "$tmp/agree.txt")
  if [ -n "$got" ] && awk -v g="$got" -v m="$most" -v s="$share" \
    'BEGIN { split(g, a, " "); exit !(a[1] + 0 <= m + 0 && a[2] + 0 <= s + 0) }'; then
    echo "checked: $name within $most levels of ImageMagick's result, at most $share % of pixels over one level (got ${got/ / levels, } %)"
  else
    bench_fail "$name against ImageMagick's result: ${got:-no result} (largest difference, % over one level);" \
      "tolerance $most levels, $share %"
  fi
}

# frames_diff ANIMATION PICTURE...: the frames of ANIMATION (as ImageMagick reads them, coalesced)
# against the pictures (an animation, or one picture a frame): "N WORST MEAN" with N the number of
# frames, WORST and MEAN the largest and the average over the frames of a frame's mean difference of
# a channel in levels of 0..255; "N-M" instead when the numbers or the sizes of the frames differ.
frames_diff() {
  local anim=$1 a b
  shift
  a=$(convert "$anim" -coalesce -format '%wx%h\n' info:)
  b=$(convert "$@" -coalesce -format '%wx%h\n' info:)
  if [ "$a" != "$b" ]; then
    echo "$(wc -l <<<"$a")-$(wc -l <<<"$b")"
    return
  fi
  convert "$anim" -coalesce null: \( "$@" -coalesce \) -compose difference -layers composite \
    -format '%[fx:255*mean]\n' info: | awk '{ s += $1; if ($1 > w) w = $1 } END { printf "%d %.2f %.2f\n", NR, w, s / NR }'
}

# bench_frames_agree ANIMATION MAXMEAN WHAT PICTURE...: the check of an animation of ours: it has the
# frames of the pictures (see frames_diff), of their sizes, none with a mean difference of a channel
# over MAXMEAN levels. Prints the verdict under the name WHAT; a failure is recorded for bench_done.
bench_frames_agree() {
  local anim=$1 most=$2 what=$3 got
  shift 3
  got=$(frames_diff "$anim" "$@")
  # shellcheck disable=SC2086 # the words of got
  set -- $got
  if [ $# = 3 ] && awk -v w="$2" -v m="$most" 'BEGIN { exit !(w + 0 <= m + 0) }'; then
    echo "checked: $what: $1 frames of the same sizes, mean difference of a frame at most $2 levels (average $3), tolerance $most"
  else
    bench_fail "$what: ${got:-nothing read} (frames, worst and average mean difference; frame counts when" \
      "they differ); tolerance $most levels"
  fi
}

# im_rounds EXE IMAGE ROUNDS TMP [ENV=VALUE...]: ROUNDS interleaved rounds, so that a change in the
# machine's load touches both sides alike: our benchmark executable once over all cases (its JSON in
# TMP/ours-R.json), then every ImageMagick command once, each timed as its processor time less that
# of the same command without the operators (reading the picture, writing nothing) run just before
# it, divided by its repetitions (TMP/theirs-R.txt). Both sides on one thread, on the core of pin.
im_rounds() {
  local exe=$1 image=$2 rounds=$3 tmp=$4 round i base t ops n filter
  shift 4
  filter="^BM_($(IFS='|'; echo "${names[*]}"))(/|\$)"
  for round in $(seq "$rounds"); do
    bench_run env "$@" "${pin[@]}" "$exe" --benchmark_filter="$filter" --benchmark_min_time=0 --benchmark_format=json \
      >"$tmp/ours-$round.json" 2>/dev/null
    for i in "${!names[@]}"; do
      n=${reps[$i]:-1}
      base=$(cpu_ms "${pin[@]}" convert -limit thread 1 "$image" null:)
      ops=()
      for _ in $(seq "$n"); do
        # shellcheck disable=SC2206 # the operators are several words on purpose
        ops+=(${magick_ops[$i]})
      done
      t=$(cpu_ms "${pin[@]}" convert -limit thread 1 "$image" "${ops[@]}" null:)
      echo "${names[$i]} $(((t > base ? t - base : 1) / n))" >>"$tmp/theirs-$round.txt"
    done
    echo "round $round done"
  done
}

# im_table TMP ROUNDS TITLE: the medians over the rounds of both sides (processor time), the ratio
# ours over theirs (1 or less: we are no slower) and the agreement of the results.
im_table() {
  python3 - "$@" "${names[@]}" <<'PY'
import json, statistics, sys
tmp, rounds, title, names = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
ours = {n: [] for n in names}
theirs = {n: [] for n in names}
for r in range(1, rounds + 1):
    for b in json.load(open(f"{tmp}/ours-{r}.json"))["benchmarks"]:
        n = b["name"].split("/")[0][3:]
        if n in ours:
            ours[n].append(b["cpu_time"] * unit[b["time_unit"]])
    for line in open(f"{tmp}/theirs-{r}.txt"):
        n, t = line.split()
        theirs[n].append(float(t))
agree = {}
for line in open(f"{tmp}/agree.txt"):
    n, d, s = line.split()
    agree[n] = (d, float(s))
print(f"{title:18} {'ours ms':>9} {'ImageMagick ms':>15} {'ours/theirs':>12} {'max diff':>9} {'> 1 level':>10}")
for n in names:
    o, t = statistics.median(ours[n]), statistics.median(theirs[n])
    d, s = agree.get(n, ("?", float("nan")))
    share = "-" if s != s else f"{s:.4f}%"
    print(f"{n:18} {o:9.1f} {t:15.0f} {o / t:12.3f} {d:>9} {share:>10}")
PY
}
