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
