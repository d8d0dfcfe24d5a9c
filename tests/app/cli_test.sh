#!/usr/bin/env bash
# The executable's command line: exit statuses, messages, and that two
# headless runs with the same seed and frames end in the same world.
set -u
zapper=$1
scene=${2:-Load}
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

check help 0 "Usage" -- "$zapper" --help
check unknown-flag 2 "unknown option '--bogus'" -- "$zapper" --bogus
check bad-frames 2 "--frames needs a whole number from 0 to 10000000" -- "$zapper" --headless --frames many
check too-many-frames 2 "from 0 to 10000000, got '10000001'" -- "$zapper" --headless --frames 10000001
check huge-seed 2 "from 0 to 18446744073709551615" -- "$zapper" --headless --seed 18446744073709551616
check help-lists-statuses 0 "Exit status: 0 done, 1 the game cannot start" -- "$zapper" --help
check missing-value 2 "--seed needs" -- "$zapper" --headless --seed
check bad-frame-time 2 "--frame-time needs seconds above 0 and at most 1" -- "$zapper" --headless --frame-time 0
check save-missing 4 "no such file" -- "$zapper" save show "$data/none"
printf 'not a save' >"$data/junk"
check save-damaged 3 "damaged at byte" -- "$zapper" save show "$data/junk"
check save-usage 2 "usage: zapper save" -- "$zapper" save show
mkdir -p "$data/content/scenes"
echo '{"objects": [{"name": "A", "position": [1e400, 0, 0]}]}' >"$data/content/scenes/Huge.json"
check huge-number 1 "Huge.json:1:.*object 'A', field 'position\[0\]': number too large for a double" -- \
    "$zapper" --headless --scene Huge --frames 1 --content-dir "$data/content" --data-dir "$data"
check missing-scene 1 "Scene \"Nowhere\" not loaded" -- \
    "$zapper" --headless --scene Nowhere --frames 1 --data-dir "$data"

run() { "$zapper" --headless --scene "$scene" --frames 240 --seed "$1" --data-dir "$data" --state-hash 2>/dev/null | grep '^state-hash'; }
a=$(run 7)
b=$(run 7)
if [ -z "$a" ] || [ "$a" != "$b" ]; then
    fail determinism "'$a' vs '$b'"
else
    pass determinism "$a"
fi
exit $failures
