#!/usr/bin/env bash
# scripts/setup waits while another package manager holds the lock, and
# fails when the failure is something else. apt-get, dpkg-query and sudo are
# stand-ins on PATH: nothing is installed.
# Usage: setup_lock_test.sh SOURCE_DIR
set -uo pipefail
src="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
cat >"$tmp/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
exit 1  # nothing is installed
STUB
cat >"$tmp/bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
cat >"$tmp/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
# Busy for the first $BUSY calls, then does what $THEN says.
n=$(cat "$STATE" 2>/dev/null || echo 0)
echo $((n + 1)) >"$STATE"
echo "apt-get $*" >>"$CALLS"
if [ "$n" -lt "$BUSY" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
[ "$THEN" = ok ] && exit 0
echo "E: Unable to locate package nothing-like-this" >&2
exit 100
STUB
chmod +x "$tmp/bin/"*
fail=0
run() {  # run BUSY THEN
    rm -f "$tmp/state" "$tmp/calls"
    PATH="$tmp/bin:$PATH" STATE="$tmp/state" CALLS="$tmp/calls" BUSY="$1" THEN="$2" \
        ZAPPER_SETUP_LOCK_POLL=0 ZAPPER_SETUP_LOCK_WAIT=30 bash "$src/scripts/setup" >"$tmp/out" 2>&1
}
run 3 ok
status=$?
if [ $status -ne 0 ] || ! grep -q "waiting for its lock" "$tmp/out" || [ "$(grep -c . "$tmp/calls")" -ne 5 ]; then
    echo "FAIL a busy lock is waited for: status $status"; cat "$tmp/out" "$tmp/calls"; fail=1
else
    echo "ok   a busy lock is waited for, then update and install run"
fi
run 0 broken
status=$?
if [ $status -eq 0 ] || grep -q "waiting for its lock" "$tmp/out" || [ "$(grep -c . "$tmp/calls")" -ne 1 ]; then
    echo "FAIL another failure is not retried: status $status"; cat "$tmp/out" "$tmp/calls"; fail=1
else
    echo "ok   another failure stops setup at once"
fi
exit $fail
