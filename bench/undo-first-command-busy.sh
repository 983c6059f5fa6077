#!/usr/bin/env bash
# The first command right after an open of a 4000 x 3000 image, while the open's undo snapshot is
# still being written by the store's thread of the least priority: alone on one core, and on that
# core beside two busy loops at the program's own priority (in the same benchmark program), where
# the store's thread makes almost no progress. Prints both and their ratio (busy over alone): about
# 3 to 4 (the command's share of the core, and the system's own work beside it) when the command
# waits for nothing; far more when it waits for the starved thread.
#   bench/undo-first-command-busy.sh [build folder]
. "$(dirname "$0")/common.sh" "$@"
bench="$build/src/document/quillora_document_benchmark"
[ -x "$bench" ] || { echo "no $bench: build with -DQUILLORA_BENCHMARKS=ON (target quillora_document_benchmark)"; exit 1; }
out=$(bench_run "${pin[@]}" "$bench" --benchmark_repetitions=${QUILLORA_BENCH_REPS:-5} --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_filter='^BM_UndoFirstCommandAfterOpen(BesideBusyLoops)?/' 2>/dev/null | python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        scale = {"ms": 1, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
        print(b["run_name"].split("/")[0], "%.2f" % (b["real_time"] * scale))')
val() { echo "$out" | awk -v n="BM_$1" '$1 == n { print $2 }'; }
alone=$(val UndoFirstCommandAfterOpen)
busy=$(val UndoFirstCommandAfterOpenBesideBusyLoops)
[ -n "$alone" ] && [ -n "$busy" ] || bench_fail "a case gave no time"
echo "first command after an open  alone $alone ms  beside two busy loops $busy ms  ratio $(awk -v a="$busy" -v b="$alone" 'BEGIN { printf "%.2f", a / b }') (3 to 4: the command's share of the core)"
bench_done
