#!/usr/bin/env bash
# The executable's command line: exit statuses, messages, and that two
# headless runs with the same seed and frames end in the same world.
set -u
zapper=$(readlink -f "$1")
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
check bad-safe-area 2 "--safe-area needs LEFT,TOP,RIGHT,BOTTOM in whole pixels from 0 to 16384.*got '0,141,0'" -- \
    "$zapper" --headless --safe-area 0,141,0
check negative-safe-area 2 "got '0,-1,0,0'" -- "$zapper" --headless --safe-area 0,-1,0,0
check bad-frame-time 2 "--frame-time needs seconds above 0 and at most 1" -- "$zapper" --headless --frame-time 0
check bad-render-scale 2 "--render-scale needs a share from 0.25 to 1, got '0.1'" -- "$zapper" --render-scale 0.1
check save-missing 4 "no such file" -- "$zapper" save show "$data/none"
printf 'not a save' >"$data/junk"
check save-damaged 3 "damaged at byte" -- "$zapper" save show "$data/junk"
check save-usage 2 "usage: zapper save" -- "$zapper" save show
mkdir -p "$data/content/scenes"
echo '{"objects": [{"name": "A", "position": [1e400, 0, 0]}]}' >"$data/content/scenes/Huge.json"
check huge-number 1 "Huge.json:1:.*object 'A', field 'position\[0\]': number too large for a double" -- \
    "$zapper" --headless --scene Huge --frames 1 --content-dir "$data/content" --data-dir "$data"
check touch-phase 2 "the phase 'press' is not down, move or up" -- "$zapper" --headless --touch 3:press:1,1
check touch-shape 2 "expected AFTER:PHASE:X,Y" -- "$zapper" --headless --touch 3:down
check touch-outside 2 "the point 540,10 is outside the 540x960 screen" -- "$zapper" --headless --touch 3:down:540,10
check touch-window 2 "add --headless or --screenshot" -- "$zapper" --touch 3:down:1,1
check missing-scene 1 "there is no scene \"Nowhere\"; the scenes are \"Load\" and the levels" -- \
    "$zapper" --headless --scene Nowhere --frames 1 --data-dir "$data"
check level-past-the-last 1 "no scene \"Level 2147483648\".*\"Level 1\" to \"Level 999999999\"" -- \
    "$zapper" --headless --scene "Level 2147483648" --frames 1 --data-dir "$data"

# One game per data folder: with the folder's lock held (as a running game
# holds it), a second game says so in one line and does not start; once it
# can start, the temporary files of saves that never finished are removed.
locked=$(mktemp -d)
touch "$locked/player.12345.tmp" "$locked/install-id.777.tmp" "$locked/keep"
check folder-in-use 1 "^zapper: cannot start: another game is running on the data folder $locked$" -- \
    flock "$locked/zapper.lock" "$zapper" --headless --frames 1 --data-dir "$locked"
[ -e "$locked/player.12345.tmp" ] || fail folder-in-use-untouched "the locked folder was cleaned"
check leftovers-removed 0 "Removed $locked/install-id.777.tmp" -- "$zapper" --headless --frames 1 --data-dir "$locked"
if [ -e "$locked/player.12345.tmp" ] || [ -e "$locked/install-id.777.tmp" ] || [ ! -e "$locked/keep" ]; then
    fail leftovers-removed-all "$(ls "$locked")"
fi
rm -rf "$locked"

# One table lists and runs the commands: each is in --help, and each (and
# each subcommand) answers --help on standard output with status 0.
help=$("$zapper" --help)
for verb in save levels sim analytics; do
    grep -q "^  zapper $verb " <<<"$help" || fail help-lists-$verb "zapper --help does not list $verb"
done
for words in "save" "save show" "save put" "levels" "levels check" "levels show" "sim" \
    "analytics" "analytics summary" "analytics export"; do
    # shellcheck disable=SC2086  # the words are split on purpose
    out=$(cd "$data" && "$zapper" $words --help 2>/dev/null)
    status=$?
    if [ "$status" -ne 0 ] || ! grep -q "^usage: zapper ${words%% *}" <<<"$out"; then
        fail "help-$words" "status $status, standard output: $out"
    else
        pass "help-$words"
    fi
done
[ ! -e "$data/--help" ] || fail help-writes-nothing "a file named --help was written"
check version 0 "^zapper ${ZAPPER_EXPECTED_VERSION:-[0-9.]*}$" -- "$zapper" --version
check flag-twice 2 "--seed is given twice" -- "$zapper" --headless --seed 1 --seed 2
check sim-flag-twice 2 "--jobs is given twice" -- "$zapper" sim --levels 1-1 --jobs 1 --jobs 2
check options-before-the-verb 0 '"objects"' -- "$zapper" --content-dir "$(dirname "$0")/../../content" levels show 1

run() { "$zapper" --headless --scene "$scene" --frames 240 --seed "$1" --data-dir "$data" --state-hash 2>/dev/null | grep '^state-hash'; }
a=$(run 7)
b=$(run 7)
if [ -z "$a" ] || [ "$a" != "$b" ]; then
    fail determinism "'$a' vs '$b'"
else
    pass determinism "$a"
fi
# A scripted finger is replayed the same way every time, and taps the start
# panel's Play (centre, three quarters down at 540 x 960): the level starts.
play=(--touch 20:down:270,720 --touch 22:up:270,720)
log=$("$zapper" --headless --scene "Level 1" --frames 60 --data-dir "$data" "${play[@]}" 2>&1)
if grep -q "Analytics event: start_level_1" <<<"$log"; then
    pass touch-plays
else
    fail touch-plays "no start_level_1 after tapping Play; log:"
    echo "$log" | tail -5
fi
tapped() { "$zapper" --headless --scene "Level 1" --frames 60 --data-dir "$data" --state-hash "$@" | grep '^state-hash'; }
a=$(tapped "${play[@]}")
b=$(tapped "${play[@]}")
c=$(tapped)
if [ -n "$a" ] && [ "$a" = "$b" ] && [ "$a" != "$c" ]; then
    pass touch-replays "$a, untouched $c"
else
    fail touch-replays "'$a' then '$b', untouched '$c'"
fi
exit $failures
