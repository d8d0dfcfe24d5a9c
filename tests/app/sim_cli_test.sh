#!/usr/bin/env bash
# zapper levels and zapper sim on the command line: bad ranges, zero seeds,
# an unwritable report folder, and a small simulation that writes its report.
set -u
zapper=$1
failures=0
check() {  # check NAME EXPECTED_STATUS PATTERN -- ARGS...
    local name=$1 want=$2 pattern=$3
    shift 4
    local out status
    out=$("$zapper" "$@" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ] || ! grep -q -- "$pattern" <<<"$out"; then
        echo "FAIL $name: status $status (want $want), output:"
        echo "$out" | head -20
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

check levels-check 0 "3 levels checked, 0 with faults" -- levels check 6-8
check levels-backwards 2 "runs backwards" -- levels check 9-2
check levels-zero 2 "numbered from 1" -- levels check 0-4
check levels-words 2 "FROM-TO with whole numbers" -- levels check one-two
check levels-show 0 '"template": "Boss"' -- levels show 24
# A broken hand-made level in a copy of the content is named with its fault.
cp -r "$(dirname "$0")/../../content" "$work/content"
"$zapper" levels show 2 --content-dir "$work/content" | sed 's/"roomId": 2/"roomId": 7/' > "$work/level2"
mv "$work/level2" "$work/content/scenes/Level 2.json"
check levels-fault 1 "Level 2: object 'Robot 2-1': room 7 is not on the path" -- levels check 1-3 --content-dir "$work/content"
check sim-no-levels 2 "say which levels" -- sim --report "$work/r"
check sim-bad-range 2 "runs backwards" -- sim --levels 5-2 --report "$work/r"
check sim-range-words 2 "FROM-TO with whole numbers" -- sim --levels 1-x --report "$work/r"
check sim-zero-seeds 2 "--seeds needs a whole number from 1" -- sim --levels 1 --seeds 0 --report "$work/r"
check sim-zero-jobs 2 "--jobs needs" -- sim --levels 1 --jobs 0 --report "$work/r"
check sim-bad-seconds 2 "--max-seconds needs" -- sim --levels 1 --max-seconds -3 --report "$work/r"
touch "$work/file"
check sim-report-is-a-file 2 "cannot write the report folder" -- sim --levels 1 --report "$work/file"
mkdir -p "$work/locked" && chmod a-w "$work/locked"
if [ "$(id -u)" -ne 0 ]; then
    check sim-report-unwritable 2 "cannot write the report folder" -- sim --levels 1 --report "$work/locked/r"
fi

check sim-two-levels 0 "won every level" -- sim --levels 1-2 --seeds 1 --jobs 2 --report "$work/ok" --data-dir "$work/data"
head -1 "$work/ok/runs.csv" | grep -q '^level,seed,result,cause,simulated_seconds,rooms_cleared,presses_' \
    && [ "$(wc -l < "$work/ok/runs.csv")" -eq 3 ] && grep -q '<svg' "$work/ok/plot.svg" \
    && [ -d "$work/data/level-2-seed-1" ] \
    && echo "ok   sim-report-files" || { echo "FAIL sim-report-files"; failures=$((failures + 1)); }
check sim-never-won 1 "could not win" -- sim --levels 1 --seeds 1 --jobs 1 --no-policy --report "$work/lost"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
