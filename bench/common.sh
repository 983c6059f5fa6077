# shellcheck shell=bash
# Shared set-up of the benchmark scripts, sourced with the script's arguments:
#   . "$(dirname "$0")/common.sh" "$@"
# Sets root (the repository), build (argument 1, else QUILLORA_BUILD_DIR, else build under the root)
# and inputs (argument 2, else bench-inputs in the build folder).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${QUILLORA_BUILD_DIR:-$root/build}}
inputs=${2:-$build/bench-inputs}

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

# Limits that let ImageMagick hold the large pictures in memory (its default policy sends them to
# the disk cache, whose time says nothing about the operation).
export MAGICK_WIDTH_LIMIT=20000 MAGICK_HEIGHT_LIMIT=20000 MAGICK_AREA_LIMIT=2GP MAGICK_MEMORY_LIMIT=8GiB \
  MAGICK_MAP_LIMIT=8GiB MAGICK_DISK_LIMIT=16GiB

# now_ms: the wall clock in milliseconds.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# im_op_ms INPUT OPERATOR...: ImageMagick's time in ms for the operators alone, on one thread: the
# input is read once into memory (mpr:) and the operators run on three copies of it; the same
# command without them (reading, and writing nothing) is subtracted, the rest divided by three.
im_op_ms() {
  local input=$1 reps=3 args=() t0 t1 t2
  shift
  for ((i = 0; i < reps; i++)); do args+=(mpr:src "$@" +delete); done
  t0=$(now_ms)
  convert -limit thread 1 "$input" -write mpr:src +delete mpr:src -crop 1x1+0+0 null:
  t1=$(now_ms)
  convert -limit thread 1 "$input" -write mpr:src +delete "${args[@]}" mpr:src -crop 1x1+0+0 null:
  t2=$(now_ms)
  echo $(( ((t2 - t1) - (t1 - t0)) / reps ))
}

# ours_ms EXECUTABLE CASE [ENV=VALUE...]: the mean wall time in ms of the Google Benchmark case
# CASE (an exact name) over its iterations, in one run of the executable.
ours_ms() {
  local exe=$1 name=$2
  shift 2
  env "$@" "$exe" --benchmark_filter="^$name(/|\$)" --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
print("%.1f" % (b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]))'
}

# median V...: the median of the numbers.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
