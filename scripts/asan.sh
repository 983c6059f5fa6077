#!/usr/bin/env bash
# Builds the program with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs the
# roads of the real program on a private X display under it, then the offscreen window tests of the
# document and the shell. The folders named in QUILLORA_ASAN_TARGETS (by default the document and main
# windows and what they share) are instrumented; the rest come as in the ordinary build (quick from
# the compiler cache), and the sanitizers' run time still watches every allocation of the process.
# Reports land in build-asan/asan-logs/. QUILLORA_ASAN_TARGETS="all" instruments everything (slow to build).
# Usage: scripts/asan.sh [--no-tests]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
targets=${QUILLORA_ASAN_TARGETS:-"quillora_app;quillora_document;quillora_shell"}
jobs=${QUILLORA_JOBS:-3}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")} CCACHE_NOHASHDIR=1

if [ ! -f "$build/build.ninja" ]; then
    if [ "$targets" = all ]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DQUILLORA_BENCHMARKS=OFF \
            "-DCMAKE_CXX_FLAGS=-O1 -g1 -fsanitize=address,undefined -fno-omit-frame-pointer" \
            -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined || exit 1
    else
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORA_BENCHMARKS=OFF \
            -DCMAKE_PROJECT_INCLUDE="$root/scripts/asan-targets.cmake" "-DQUILLORA_ASAN_TARGETS=$targets" \
            -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined || exit 1
    fi
fi
cmake --build "$build" -j "$jobs" --target quillora quillora_drag_source quillora_thread_hold || exit 1
[ "${1:-}" = --no-tests ] || cmake --build "$build" -j "$jobs" --target quillora_document_tests quillora_shell_tests || exit 1

logs="$build/asan-logs"
rm -rf "$logs"
mkdir -p "$logs"
# The program's leaks are reported too, but for those the system libraries keep to the end.
cat >"$build/lsan.supp" <<'SUPP'
leak:libdbus
leak:libfontconfig
SUPP
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$logs/ubsan"
wrapper="$build/quillora-asan"
cat >"$wrapper" <<WRAP
#!/bin/sh
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:log_path=$logs/quillora"
export LSAN_OPTIONS="suppressions=$build/lsan.supp"
exec "$build/quillora" "\$@"
WRAP
chmod +x "$wrapper"

status=0
# run_road NAME ROAD ARGS...: one road on the instrumented program, its output in NAME.out.
run_road() {
    local name=$1 road=$2 rc
    shift 2
    "$road" "$wrapper" "$@" >"$logs/$name.out" 2>&1
    rc=$?
    echo "$name: $( [ $rc = 0 ] && echo passed || { [ $rc = 77 ] && echo skipped || echo "FAILED ($rc)"; } )"
    [ $rc = 0 ] || [ $rc = 77 ] || status=1
}
for road in "$root"/src/shell/*_xvfb.sh "$root"/src/document/*_xvfb.sh "$root"/src/document/*/*_xvfb.sh; do
    case "$road" in */document_xvfb.sh) continue ;; esac
    name=$(basename "$road" .sh)
    # The roads that take more than the program, as their tests give it to them.
    case "$name" in
    DropFile_xvfb) run_road "$name" "$road" "$build/src/document/quillora_drag_source" ;;
    UndoWriterStarved_xvfb) run_road "$name" "$road" "$build/src/document/quillora_thread_hold" ;;
    OpenFailed_xvfb) echo "$name: skipped (its bound of resident memory does not hold under the sanitizer)" ;;
    StrokeHeldLeave_xvfb)
        for way in close exit release-close browse; do
            run_road "$name-$way" "$road" "$way"
        done ;;
    StrokeHeldDialog_xvfb)
        for way in open new; do
            run_road "$name-$way" "$road" "$way"
        done ;;
    ChosenDuringCommand_xvfb)
        for way in exit-exit exit-close-all exit-close-all-no close-open-existing close-recent-close; do
            run_road "$name-$way" "$road" "$way"
        done ;;
    ChosenBesideTheClose_xvfb)
        for way in ctrl-n toolbar-new recent ctrl-o; do
            run_road "$name-$way" "$road" "$way"
        done ;;
    WindowWalk_xvfb)
        if [ -x "$build/src/shell/quillora_shell_tests" ]; then
            run_road "$name" "$road" "$build/src/shell/quillora_shell_tests"
        else
            echo "$name: skipped (the shell's tests are not built)"
        fi ;;
    *) run_road "$name" "$road" ;;
    esac
done
if [ "${1:-}" != --no-tests ]; then
    for t in document shell; do
        ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:log_path=$logs/tests_$t" QT_QPA_PLATFORM=offscreen \
            "$build/src/$t/quillora_${t}_tests" --gtest_brief=1 >"$logs/tests_$t.out" 2>&1
        rc=$?
        echo "quillora_${t}_tests: $( [ $rc = 0 ] && echo passed || echo "FAILED ($rc)")"
        [ $rc = 0 ] || status=1
    done
fi
# A log that only counts the suppressions used is no report; one missing kind of log hides nothing.
reports=$(grep -l -E "ERROR: |runtime error" "$logs"/quillora.* "$logs"/tests_*.[0-9]* "$logs"/ubsan.* 2>/dev/null)
if [ -n "$reports" ]; then
    echo "sanitizer reports:"
    echo "$reports"
    status=1
else
    echo "no sanitizer reports"
fi
exit $status
