# Sourced by the shell tests of the executable. `check` runs a command and
# compares its exit status and output; `fail` and `pass` report checks made
# by hand. Each failure adds one to `failures`, which the test exits with.
failures=0

fail() {  # fail NAME MESSAGE
    echo "FAIL $1: $2"
    failures=$((failures + 1))
}

pass() {  # pass NAME [DETAIL]
    echo "ok   $1${2:+ ($2)}"
}

check() {  # check NAME EXPECTED_STATUS PATTERN -- COMMAND...
    local name=$1 want=$2 pattern=$3
    shift 4
    local out status
    out=$("$@" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ] || ! grep -q -- "$pattern" <<<"$out"; then
        fail "$name" "status $status (want $want), output:"
        echo "$out" | head -20
    else
        pass "$name"
    fi
}
