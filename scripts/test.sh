#!/usr/bin/env bash
# Sets up a fresh machine, builds everything the tests need, names the outside tools' releases and
# runs the whole test suite. The benchmarks are left out of this build, and nothing in it carries
# debug information, so a fresh two-core machine gets through in good time (scripts/build.sh builds
# the benchmarks and keeps the debug information).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QUILLORA_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
QUILLORA_CMAKE_ARGS="-DQUILLORA_BENCHMARKS=OFF -DQUILLORA_TEST_DEBUG_INFO=OFF -DQUILLORA_DEBUG_INFO=OFF ${QUILLORA_CMAKE_ARGS:-}" \
  "$root/scripts/build.sh"
jobs=$(nproc 2>/dev/null || echo 2)
# The releases of the outside tools the tests compare with, so that a failure after a tool changed
# reads in one line.
"$root/scripts/tool-releases.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "$@"
