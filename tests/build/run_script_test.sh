#!/usr/bin/env bash
# scripts/run: without a display it says so before setting up or building;
# its setup installs the game's packages only (no test, benchmark or
# fuzzing tools). dpkg-query, apt-get, sudo and cmake are stand-ins on PATH:
# nothing is installed or built.
# Usage: run_script_test.sh SOURCE_DIR
set -uo pipefail
src="$1"
source "$src/tests/app/check.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
for tool in dpkg-query apt-get cmake; do
    printf '#!/usr/bin/env bash\necho "%s $*" >>"%s/calls"\n[ %s != dpkg-query ]\n' \
        "$tool" "$tmp" "$tool" >"$tmp/bin/$tool"
done
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$tmp/bin/sudo"
chmod +x "$tmp/bin/"*

check no-display 1 "no display (DISPLAY and WAYLAND_DISPLAY are unset)" -- \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER PATH="$tmp/bin:$PATH" "$src/scripts/run"
if [ -s "$tmp/calls" ]; then
    fail no-display-before-building "it ran: $(cat "$tmp/calls")"
else
    pass no-display-before-building
fi

# Headless needs no display; the stand-in cmake builds nothing, so the
# game itself is not there to start (status 127 from exec).
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$tmp/bin:$PATH" ZAPPER_SETUP_LOCK_WAIT=0 \
    "$src/scripts/run" --headless >/dev/null 2>&1
installs=$(grep '^apt-get .* install ' "$tmp/calls")
builds=$(grep '^cmake --build' "$tmp/calls")
if [ -z "$installs" ] || grep -qE 'gtest|gmock|benchmark|clang' <<<"$installs"; then
    fail game-packages-only "installs: '$installs'"
else
    pass game-packages-only
fi
if [ "$builds" != "cmake --build --preset release --target zapper -j $(nproc)" ] ||
    ! grep -q '^cmake --preset release -DZAPPER_BENCH=OFF' "$tmp/calls"; then
    fail game-target-only "$(cat "$tmp/calls")"
else
    pass game-target-only
fi
exit $failures
