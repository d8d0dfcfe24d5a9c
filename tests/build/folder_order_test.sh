#!/usr/bin/env bash
# The folder-order check: the tree as it stands passes, and an include against
# the order (written plainly, relative to the file, or in an .inl), platform/
# reaching into the game, a platform subfolder reaching up the engine's order,
# and a folder with no place each fail with the file and the line.
# Usage: folder_order_test.sh SOURCE_DIR
set -uo pipefail
src="$1"
check="$src/cmake/CheckLayers.cmake"
fail=0
expect() {  # expect NAME WANT_STATUS PATTERN TREE
    local name="$1" want="$2" pattern="$3" tree="$4" out status
    out=$(cmake -DZAPPER_SOURCE_DIR="$tree" -P "$check" 2>&1)
    status=$?
    if { [ "$want" = 0 ] && [ $status -ne 0 ]; } || { [ "$want" != 0 ] && [ $status -eq 0 ]; }; then
        echo "FAIL $name: status $status"; echo "$out"; fail=1; return
    fi
    if [ -n "$pattern" ] && ! grep -qE -- "$pattern" <<<"$out"; then
        echo "FAIL $name: no /$pattern/ in:"; echo "$out"; fail=1; return
    fi
    echo "ok   $name"
}

expect "the source tree keeps the order" 0 "" "$src"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fixture() {  # a tiny tree: one file per folder, all including downwards
    rm -rf "$tmp/t"; mkdir -p "$tmp/t"/{platform/core,platform/text,platform/render,core,enemies,player,powers,ui}
    printf '#pragma once\n' >"$tmp/t/platform/core/Component.h"
    printf '#include "platform/core/Component.h"\n#include "Glyphs.inl"\n' >"$tmp/t/platform/text/Font.h"
    printf '#include "../core/Component.h"\n' >"$tmp/t/platform/text/Glyphs.inl"
    printf '#include "platform/text/Font.h"\n#include "Font.h"\n' >"$tmp/t/platform/render/Texture.cc"
    printf '#pragma once\n' >"$tmp/t/platform/render/Texture.h"
    printf '#pragma once\n#include "platform/core/Component.h"\n' >"$tmp/t/core/Hub.h"
    printf '#include "core/Hub.h"\n#include <nlohmann/json.hpp>\n' >"$tmp/t/enemies/Robot.cpp"
    printf '#include "enemies/Robot.h"\n' >"$tmp/t/player/Walk.cpp"
    printf '#include "player/Walk.h"\n#include "enemies/Robot.h"\n' >"$tmp/t/powers/Laser.cpp"
    printf '#include "powers/Laser.h"\n' >"$tmp/t/ui/Panel.cpp"
    printf '#pragma once\n' >"$tmp/t/ui/Panel.h"
}
fixture
expect "a tree that includes downwards only" 0 "" "$tmp/t"

fixture
printf '// the robots\n\n#include "core/Hub.h"\n  #  include "player/Walk.h"\n' >"$tmp/t/enemies/Robot.cpp"
expect "a lower folder including a higher one" 1 \
    'enemies/Robot.cpp:4: includes "player/Walk.h": enemies/ may include only platform, core, levels, enemies;' "$tmp/t"

fixture
printf '#include "ui/Panel.h"\n' >>"$tmp/t/core/Hub.h"
expect "core including the top" 1 'core/Hub.h:3: includes "ui/Panel.h"' "$tmp/t"

fixture
printf '#include "core/Hub.h"\n' >>"$tmp/t/platform/core/Component.h"
expect "platform including the game" 1 \
    'platform/core/Component.h:2: includes "core/Hub.h": platform/ knows nothing of the game' "$tmp/t"

fixture
mkdir -p "$tmp/t/progression" "$tmp/t/ads" "$tmp/t/bot"
printf '#include "ads/Banner.h"\n' >"$tmp/t/progression/Shop.cpp"
printf '#include "bot/Player.h"\n' >"$tmp/t/ads/Banner.cpp"
expect "new folders are checked as they appear" 1 \
    'progression/Shop.cpp:1: includes "ads/Banner.h".*' "$tmp/t"
out=$(cmake -DZAPPER_SOURCE_DIR="$tmp/t" -P "$check" 2>&1)
grep -q 'ads/Banner.cpp:1: includes "bot/Player.h"' <<<"$out" || { echo "FAIL ads -> bot not reported"; fail=1; }

# Relative names are followed to where they land, as the compiler does.
fixture
printf '#include "../ui/Panel.h"\n' >>"$tmp/t/core/Hub.h"
expect "a relative include up and over" 1 'core/Hub.h:3: includes "../ui/Panel.h" \(ui/Panel.h\)' "$tmp/t"

fixture
printf '#include "./ui/Panel.h"\n' >>"$tmp/t/core/Hub.h"
expect "a ./ include found from the root" 1 'core/Hub.h:3: includes "./ui/Panel.h" \(ui/Panel.h\)' "$tmp/t"

fixture
printf '#include "../ui/Panel.h"\n' >"$tmp/t/enemies/Moves.inl"
expect "an .inl file" 1 'enemies/Moves.inl:1: includes "../ui/Panel.h"' "$tmp/t"

fixture
printf '#include "../render/Texture.h"\n' >>"$tmp/t/platform/text/Glyphs.inl"
expect "platform/ up its own order" 1 \
    'platform/text/Glyphs.inl:2: includes "../render/Texture.h" \(platform/render/Texture.h\): platform/text/ may include only platform/core,' "$tmp/t"

fixture
mkdir -p "$tmp/t/platform/net"; printf '#pragma once\n' >"$tmp/t/platform/net/Socket.h"
expect "a platform subfolder with no place" 1 'platform/net/: a folder of sources with no place in the engine' "$tmp/t"

fixture
mkdir -p "$tmp/t/shop"; printf '#include "core/Hub.h"\n' >"$tmp/t/shop/Till.cpp"
expect "a folder of sources with no place" 1 'shop/: a folder of sources with no place' "$tmp/t"

exit $fail
