#!/usr/bin/env bash
# zapper levels and zapper sim on the command line: bad ranges, zero seeds,
# an unwritable report folder, a request too big, --help, a small simulation
# that writes its report (and replaces it whole), and an interrupt that keeps
# the rows of the runs that ended.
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
check levels-fault 1 "Level 2: object 'Flyer 2-1': room 7 is not on the path" -- "$zapper" levels check 1-3 --content-dir "$work/content"
# With --play the expert bot plays too: a level it never wins is a fault.
check levels-play 0 "2 levels checked, 0 with faults" -- "$zapper" levels check 6-7 --play 2
"$zapper" levels show 4 --content-dir "$work/content" | python3 -c 'import json, sys
scene = json.load(sys.stdin)
for o in scene["objects"]:
    for c in o.get("components", []):
        if c.get("type", "").startswith("Tv"): c["speed"] = 40
json.dump(scene, sys.stdout)' > "$work/level4"
mv "$work/level4" "$work/content/scenes/Level 4.json"
check levels-play-never-won 1 "Level 4: the expert bot never won it in 2 runs: caught by a" -- "$zapper" levels check 4 --play 2 --content-dir "$work/content"
check levels-play-bad 2 "--play needs a number of runs" -- "$zapper" levels check 4 --play 0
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

check sim-help 0 "usage: zapper sim" -- "$zapper" sim --help
check sim-too-big 2 "10000000000 runs asked (1000000 levels x 10000 seeds x 1 skills); one request plays at most" -- "$zapper" sim --levels 1-1000000 --seeds 10000 --report "$work/r"
check sim-unknown-skill 2 "no skill named \"godlike\"" -- "$zapper" sim --levels 1 --skill casual,godlike --report "$work/r"
mkdir -p "$work/home" && touch "$work/home/notes.txt"
check sim-foreign-folder 2 "holds notes.txt, which is no part of a report" -- "$zapper" sim --levels 1 --report "$work/home"
[ -f "$work/home/notes.txt" ] && pass sim-foreign-folder-kept || fail sim-foreign-folder-kept "notes.txt is gone"

check sim-two-levels 0 "Every level was won" -- "$zapper" sim --levels 1-2 --seeds 1 --jobs 2 --report "$work/ok" --data-dir "$work/data"
head -1 "$work/ok/runs.csv" | grep -q '^level,seed,skill,result,cause,simulated_seconds,rooms_cleared,world_hash,presses_' \
    && [ "$(wc -l < "$work/ok/runs.csv")" -eq 3 ] && grep -q '<svg' "$work/ok/plot.svg" \
    && [ -d "$work/data/level-2-expert-seed-1" ] \
    && pass sim-report-files || fail sim-report-files "runs.csv, plot.svg or the run's data folder is off"
# Each row: a world hash, and the presses the game counted off the buttons.
awk -F, 'NR > 1 { p = 0; for (i = 9; i <= 17; ++i) p += $i; if (length($8) != 16 || $8 !~ /^[0-9a-f]+$/ || $8 == "0000000000000000" || p < 1) bad = 1 }
         END { exit bad }' "$work/ok/runs.csv" \
    && pass sim-row-hash-and-presses || fail sim-row-hash-and-presses "$(cat "$work/ok/runs.csv")"
# The run's analytics events carry the level played.
levels=$(python3 -c 'import sqlite3, sys
print(sorted({r[0] for r in sqlite3.connect(sys.argv[1]).execute("select level from events")}))' \
    "$work/data/level-2-expert-seed-1/analytics.db" 2>&1)
[ "$levels" = "[2]" ] && pass sim-analytics-level || fail sim-analytics-level "levels $levels"
# A second report into the same folder replaces the first whole.
check sim-report-again 0 "Every level was won" -- "$zapper" sim --levels 3 --seeds 1 --skill casual --report "$work/ok"
[ "$(cut -d, -f1,3 "$work/ok/runs.csv" | tail -n +2)" = "3,casual" ] \
    && [ -z "$(ls -A "$work" | grep -E '^\.ok\.')" ] \
    && pass sim-report-replaced || fail sim-report-replaced "$(ls -A "$work"; cat "$work/ok/runs.csv")"
check sim-never-won 1 "Levels no skill won: 1" -- "$zapper" sim --levels 1 --seeds 1 --jobs 1 --no-policy --report "$work/lost"

# Ctrl-C: the workers end, the rows of the runs that ended stay, the summary
# and plot say partial, and no temporary folder is left behind.
mkdir -p "$work/tmp"
TMPDIR="$work/tmp" "$zapper" sim --levels 1-60 --seeds 1 --jobs 2 --report "$work/cut" > "$work/cut.out" 2>&1 &
sim=$!
rows=0
for _ in $(seq 1 600); do
    staging=$(ls -d "$work"/.cut.partial-* 2>/dev/null | head -1)
    [ -n "$staging" ] && rows=$(($(wc -l < "$staging/runs.csv") - 1))
    [ "$rows" -ge 2 ] && break
    sleep 0.1
done
kill -INT "$sim"
wait "$sim"
status=$?
kept=$(($(wc -l < "$work/cut/runs.csv" 2>/dev/null || echo 1) - 1))
if [ "$status" -eq 130 ] && [ "$rows" -ge 2 ] && [ "$kept" -ge "$rows" ] && [ "$kept" -lt 60 ] \
    && head -1 "$work/cut/summary.txt" | grep -q "^PARTIAL: interrupted (SIGINT) after $kept of 60 runs" \
    && grep -q "PARTIAL" "$work/cut/plot.svg" \
    && [ -z "$(ls -A "$work/tmp")" ] && [ -z "$(ls -A "$work" | grep -E '^\.cut\.')" ]; then
    pass sim-interrupt-keeps-rows "$kept rows"
else
    fail sim-interrupt-keeps-rows "status $status, $rows rows seen, $kept kept; tmp: $(ls -A "$work/tmp"); $(cat "$work/cut.out" | tail -3)"
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
