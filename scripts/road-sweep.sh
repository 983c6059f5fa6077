#!/usr/bin/env bash
# Runs the roads (the tests that drive the real program under Xvfb) again and again on a loaded
# machine, to find the races a quiet machine hides: each run goes on one core that two busy loops
# share with it, so the program, its X server and its window manager get a third of a core.
#
# Usage: scripts/road-sweep.sh [-n RUNS] [-c CORES] [-b BUILD] [-o OUT] [PATTERN]
#   PATTERN  a regular expression (ctest's -R) choosing the roads; every road when left out;
#   -n RUNS  runs of each road (10);
#   -c CORES the cores to use, as "6,7" or "4-7" (6,7): one run goes on each core at a time, so
#            as many runs go at once as cores are given;
#   -b BUILD the build folder with the program and its tests (build);
#   -o OUT   where the results go (a fresh folder in ${TMPDIR:-/tmp} when left out).
# Each run is `taskset -c C ctest -R '^NAME$'` beside two `taskset -c C sh -c 'while :; do :; done'`.
# The runs go round the roads (every road's first run, then every road's second ...), so that the
# same road seldom runs on two cores at once. Prints a line per run as it ends and, at the end,
# each road's passes out of its runs; exits 0 only when every run passed (a skipped run counts as
# neither). OUT keeps results.txt (NAME RUN pass|fail|skip SECONDS CORE) and, of every failed run,
# NAME-RUN.log (ctest's output) and the road's screenshots of the failure, when it took any:
# NAME-RUN-failed.png, then NAME-RUN-failed-2.png and so on in the order they were taken. The busy
# loops, and the run going on with every process it started (its X server, window manager and
# program), end with the script, however it ends but by SIGKILL.
set -u

runs=10
cores=6,7
build=build
out=""
while getopts "n:c:b:o:h" opt; do
    case "$opt" in
    n) runs=$OPTARG ;;
    c) cores=$OPTARG ;;
    b) build=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
pattern=${1:-.}

[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "road-sweep: -n wants a number of runs, not \"$runs\"" >&2; exit 2; }
build=$(cd "$build" 2>/dev/null && pwd) || { echo "road-sweep: no build folder $build" >&2; exit 2; }
command -v taskset >/dev/null || { echo "road-sweep: taskset is not installed" >&2; exit 2; }

# The cores: "6,7", "4-7", "2,4-5".
core_list=()
IFS=, read -r -a parts <<<"$cores"
for part in "${parts[@]}"; do
    if [[ "$part" =~ ^([0-9]+)-([0-9]+)$ ]]; then
        for ((c = BASH_REMATCH[1]; c <= BASH_REMATCH[2]; c++)); do core_list+=("$c"); done
    elif [[ "$part" =~ ^[0-9]+$ ]]; then
        core_list+=("$part")
    else
        echo "road-sweep: -c wants cores as 6,7 or 4-7, not \"$cores\"" >&2
        exit 2
    fi
done
[ ${#core_list[@]} -gt 0 ] || { echo "road-sweep: no cores given" >&2; exit 2; }

# The roads: the tests labelled "road" whose names match the pattern.
mapfile -t roads < <(cd "$build" && ctest -N -L '^road$' -R "$pattern" 2>/dev/null |
    sed -n 's/^ *Test *#[0-9]*: *\([^ ]*\)$/\1/p')
[ ${#roads[@]} -gt 0 ] || { echo "road-sweep: no road matches \"$pattern\" in $build" >&2; exit 2; }

[ -n "$out" ] || out=$(mktemp -d "${TMPDIR:-/tmp}/road-sweep.XXXXXX")
mkdir -p "$out" || exit 2
out=$(cd "$out" && pwd)
: >"$out/results.txt"

# The queue: one line per run, taken in turn by the workers under a lock.
queue="$out/.queue"
next="$out/.next"
: >"$queue"
for ((r = 1; r <= runs; r++)); do
    for name in "${roads[@]}"; do echo "$name $r" >>"$queue"; done
done
echo 1 >"$next"
total=$(wc -l <"$queue")
echo "road-sweep: ${#roads[@]} roads, $runs runs each ($total runs), on cores ${core_list[*]}; results in $out"

worker_pids=()
stop() {
    local p
    for p in "${worker_pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
}
trap stop EXIT
trap 'exit 130' INT TERM

take_job() {
    local n line
    exec {lock}>>"$out/.lock"
    flock "$lock"
    n=$(cat "$next")
    echo $((n + 1)) >"$next"
    flock -u "$lock"
    exec {lock}>&-
    line=$(sed -n "${n}p" "$queue")
    [ -n "$line" ] && echo "$line"
}

# Ends the run going on: its process group (ctest, the road and all the road started), or ctest
# alone when it has not made its group yet.
end_run() {
    [ -n "$1" ] || return 0
    kill -TERM -- "-$1" 2>/dev/null || kill -TERM "$1" 2>/dev/null
}

worker() {
    local core=$1 name run job log shots start rc verdict secs shot k running=""
    # The worker's own busy loops (and the run going on) end with it; the run is waited for in
    # the background, so that a signal is handled at once.
    local mine=()
    for _ in 1 2; do
        taskset -c "$core" sh -c 'while :; do :; done' &
        mine+=($!)
    done
    trap 'kill "${mine[@]}" 2>/dev/null; end_run "$running"; exit' EXIT
    trap 'exit 130' INT TERM
    while job=$(take_job); do
        read -r name run <<<"$job"
        log="$out/.run-$core.log"
        shots="$out/.shots-$core"
        rm -rf "$shots"
        mkdir -p "$shots"
        start=$SECONDS
        # In a session of its own (setsid does not fork here: the subshell leads no group), so
        # that its process group, numbered as the subshell, holds everything the run starts.
        (cd "$build" && QUILLORA_ROAD_SHOTS="$shots" exec setsid taskset -c "$core" \
            ctest -R "^${name}\$" --output-on-failure >"$log" 2>&1) &
        running=$!
        wait "$running"
        rc=$?
        running=""
        secs=$((SECONDS - start))
        if [ "$rc" != 0 ]; then
            verdict=fail
        elif grep -q -E 'Skipped|Not Run' "$log"; then
            verdict=skip
        else
            verdict=pass
        fi
        if [ "$verdict" = fail ]; then
            cp "$log" "$out/$name-$run.log"
            k=0
            while IFS= read -r shot; do
                [ -f "$shot" ] || continue
                k=$((k + 1))
                if [ "$k" = 1 ]; then cp "$shot" "$out/$name-$run-failed.png"; else cp "$shot" "$out/$name-$run-failed-$k.png"; fi
            done < <(ls -1tr "$shots"/*.png 2>/dev/null)
        fi
        exec {lock}>>"$out/.lock"
        flock "$lock"
        echo "$name $run $verdict $secs $core" >>"$out/results.txt"
        printf '%-55s run %2d  %-4s %4ds  core %s\n' "$name" "$run" "$verdict" "$secs" "$core"
        flock -u "$lock"
        exec {lock}>&-
    done
}

for core in "${core_list[@]}"; do
    worker "$core" &
    worker_pids+=($!)
done
for p in "${worker_pids[@]}"; do wait "$p"; done
worker_pids=()

echo
echo "road-sweep: passes of runs per road (results in $out)"
bad=0
for name in "${roads[@]}"; do
    read -r passed failed skipped < <(awk -v n="$name" '$1 == n { c[$3]++ } END { print c["pass"]+0, c["fail"]+0, c["skip"]+0 }' "$out/results.txt")
    ran=$((passed + failed))
    note=""
    [ "$skipped" -gt 0 ] && note=" ($skipped skipped)"
    [ "$failed" -gt 0 ] && { note="$note  FAILED $failed"; bad=1; }
    printf '  %-55s %3d/%-3d%s\n' "$name" "$passed" "$ran" "$note"
done
rm -f "$queue" "$next" "$out/.lock" "$out"/.run-*.log
rm -rf "$out"/.shots-*
exit "$bad"
