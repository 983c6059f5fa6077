#!/usr/bin/env bash
# Configures (once) and builds the program and its tests in build/ with Ninja (and ccache when present).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUILLORA_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
jobs="${QUILLORA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --build "$build" -j "$jobs" "$@"
