#!/usr/bin/env bash
# Sets up a fresh machine, builds everything the tests need and runs the whole test suite. The
# benchmarks are left out of this build, and nothing in it carries debug information, so a fresh
# two-core machine gets through in good time (scripts/build.sh builds the benchmarks and keeps the
# debug information).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUILLORA_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
QUILLORA_CMAKE_ARGS="-DQUILLORA_BENCHMARKS=OFF -DQUILLORA_TEST_DEBUG_INFO=OFF -DQUILLORA_DEBUG_INFO=OFF ${QUILLORA_CMAKE_ARGS:-}" \
  "$root/scripts/build.sh"
jobs=$(nproc 2>/dev/null || echo 2)
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "$@"
