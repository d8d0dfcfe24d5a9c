#!/usr/bin/env bash
# The .deb: CPack packs the build, the package unpacks into a temporary
# folder (no installing), and the game there finds its own content and
# plays a level headless.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$1"
source "$2/tests/app/check.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! cpack -G DEB -B "$tmp/pack" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1; then
    fail cpack "$(tail -20 "$tmp/cpack.log")"
    exit $failures
fi
deb=$(ls "$tmp"/pack/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { fail cpack "no .deb in $tmp/pack"; exit $failures; }
pass cpack "$(basename "$deb")"
check deb-depends 0 "Depends: .*libsdl2-2.0-0.*fonts-dejavu-core" -- dpkg-deb -I "$deb"
dpkg-deb -x "$deb" "$tmp/root"
share="$tmp/root/usr/share"
for f in "$tmp/root/usr/bin/zapper" "$share/zapper/content/scenes/Load.json" \
    "$share/zapper/content/templates/Canvas.json" "$share/applications/zapper.desktop" \
    "$share/icons/hicolor/scalable/apps/zapper.svg"; do
    [ -e "$f" ] || fail deb-files "no ${f#"$tmp/root"} in the package"
done
if find "$share/zapper/content" -name '*.py' | grep -q .; then
    fail deb-files "developer scripts packed: $(find "$share/zapper/content" -name '*.py')"
fi
check desktop-entry 0 "^Exec=zapper$" -- cat "$share/applications/zapper.desktop"

# A scene only the unpacked content has: found there, not in the source tree.
cp "$share/zapper/content/scenes/Level 1.json" "$share/zapper/content/scenes/Unpacked.json"
play=(--touch 20:down:270,720 --touch 22:up:270,720)
check plays-from-the-package 0 "Analytics event: start_level_" -- \
    env -u ZAPPER_CONTENT_DIR "$tmp/root/usr/bin/zapper" --headless --scene Unpacked --frames 60 \
    --data-dir "$tmp/data" "${play[@]}"
exit $failures
