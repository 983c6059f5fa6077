#!/usr/bin/env bash
# Configures (once) and builds the program and its tests in build/ with Ninja (and ccache when present).
# QUILLORA_CMAKE_ARGS (e.g. "-DQUILLORA_BENCHMARKS=OFF") is passed to CMake, configuring again when
# the build folder exists already.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUILLORA_BUILD_DIR:-$root/build}"
# shellcheck disable=SC2206
extra=(${QUILLORA_CMAKE_ARGS:-})
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
elif [ ${#extra[@]} -gt 0 ]; then
  cmake -S "$root" -B "$build" "${extra[@]}" >/dev/null
fi
jobs="${QUILLORA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --build "$build" -j "$jobs" "$@"
