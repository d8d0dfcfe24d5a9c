#!/usr/bin/env bash
# zapper levels and zapper sim on the command line: bad ranges, zero seeds,
# an unwritable report folder, and a small simulation that writes its report.
set -u
zapper=$1
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

check levels-check 0 "3 levels checked, 0 with faults" -- "$zapper" levels check 6-8
check levels-backwards 2 "runs backwards" -- "$zapper" levels check 9-2
check levels-zero 2 "numbered from 1" -- "$zapper" levels check 0-4
check levels-words 2 "FROM-TO with whole numbers" -- "$zapper" levels check one-two
check levels-show 0 '"template": "Boss"' -- "$zapper" levels show 24
# A broken hand-made level in a copy of the content is named with its fault.
cp -r "$(dirname "$0")/../../content" "$work/content"
"$zapper" levels show 2 --content-dir "$work/content" | sed 's/"roomId": 2/"roomId": 7/' > "$work/level2"
mv "$work/level2" "$work/content/scenes/Level 2.json"
check levels-fault 1 "Level 2: object 'Robot 2-1': room 7 is not on the path" -- "$zapper" levels check 1-3 --content-dir "$work/content"
check sim-no-levels 2 "say which levels" -- "$zapper" sim --report "$work/r"
check sim-bad-range 2 "runs backwards" -- "$zapper" sim --levels 5-2 --report "$work/r"
check sim-range-words 2 "FROM-TO with whole numbers" -- "$zapper" sim --levels 1-x --report "$work/r"
check sim-zero-seeds 2 "--seeds needs a whole number from 1" -- "$zapper" sim --levels 1 --seeds 0 --report "$work/r"
check sim-zero-jobs 2 "--jobs needs" -- "$zapper" sim --levels 1 --jobs 0 --report "$work/r"
check sim-bad-seconds 2 "--max-seconds needs" -- "$zapper" sim --levels 1 --max-seconds -3 --report "$work/r"
touch "$work/file"
check sim-report-is-a-file 2 "cannot write the report folder" -- "$zapper" sim --levels 1 --report "$work/file"
mkdir -p "$work/locked" && chmod a-w "$work/locked"
if [ "$(id -u)" -ne 0 ]; then
    check sim-report-unwritable 2 "cannot write the report folder" -- "$zapper" sim --levels 1 --report "$work/locked/r"
fi

check sim-two-levels 0 "won every level" -- "$zapper" sim --levels 1-2 --seeds 1 --jobs 2 --report "$work/ok" --data-dir "$work/data"
head -1 "$work/ok/runs.csv" | grep -q '^level,seed,result,cause,simulated_seconds,rooms_cleared,presses_' \
    && [ "$(wc -l < "$work/ok/runs.csv")" -eq 3 ] && grep -q '<svg' "$work/ok/plot.svg" \
    && [ -d "$work/data/level-2-seed-1" ] \
    && pass sim-report-files || fail sim-report-files "runs.csv, plot.svg or the run's data folder is off"
check sim-never-won 1 "could not win" -- "$zapper" sim --levels 1 --seeds 1 --jobs 1 --no-policy --report "$work/lost"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
