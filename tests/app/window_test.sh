#!/usr/bin/env bash
# The window front end from the shell: a window that cannot open says so in
# one line, names the headless mode and exits with 1; a screenshot needs no
# display.
set -u
zapper=$1
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"
data=$(mktemp -d)
mkdir -p "$data/play"
trap 'rm -rf "$data"' EXIT
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)

check no-display 1 "cannot open a window: no display.*zapper --headless" -- \
    "${nodisplay[@]}" "$zapper" --frames 1 --data-dir "$data"
check no-opengl 1 "cannot open a window: .*zapper --headless" -- \
    env SDL_VIDEODRIVER=dummy "$zapper" --frames 1 --data-dir "$data"
lines=$(env SDL_VIDEODRIVER=dummy "$zapper" --frames 1 --data-dir "$data" 2>&1 | grep -c zapper)
if [ "$lines" -ne 1 ]; then
    fail one-line "$lines lines name zapper"
else
    pass one-line
fi
# SDL2 and OpenAL are loaded when a window or the sound starts. A broken one
# (a file of that name that is no library, found first on the library path)
# stops a window run before the data folder is touched, and names the library,
# the package and the headless mode; headless runs never load it.
broken=$data/broken-libs
mkdir -p "$broken/sdl" "$broken/openal" "$data/no-sdl"
echo "not a library" >"$broken/sdl/libSDL2-2.0.so.0"
echo "not a library" >"$broken/openal/libopenal.so.1"
check no-sdl 1 "cannot open a window: no SDL2: cannot load libSDL2-2.0.so.0 (.*); install the package libsdl2-2.0-0; to play without one, run zapper --headless" -- \
    env LD_LIBRARY_PATH="$broken/sdl" "$zapper" --frames 1 --data-dir "$data/no-sdl"
if [ -n "$(ls -A "$data/no-sdl")" ]; then
    fail no-sdl-leaves-data "the data folder has $(ls -A "$data/no-sdl")"
else
    pass no-sdl-leaves-data
fi
check headless-without-sdl 0 "" -- \
    env LD_LIBRARY_PATH="$broken/sdl" "$zapper" --headless --scene "Level 1" --frames 2 --data-dir "$data/no-sdl"
check window-without-openal 0 "Audio: no OpenAL: cannot load libopenal.so.1 (.*); the game plays on without sound" -- \
    env LD_LIBRARY_PATH="$broken/openal" SDL_VIDEODRIVER=offscreen "$zapper" --frames 2 --data-dir "$data/no-sdl"
check bad-size 2 "--size needs WIDTHxHEIGHT" -- "$zapper" --size 540by960
check screenshot-and-headless 2 "do not go together" -- "$zapper" --headless --screenshot x.png
check screenshot-without-display 0 "wrote $data/shot.png (54x96" -- \
    "${nodisplay[@]}" "$zapper" --screenshot "$data/shot.png" --scene "Level 1" --frames 2 \
    --size 54x96 --data-dir "$data"
check screenshot-is-png 0 "PNG" -- head -c 4 "$data/shot.png"
check screenshot-unwritable 1 "cannot write $data/none/shot.png" -- \
    "$zapper" --screenshot "$data/none/shot.png" --frames 1 --data-dir "$data"
# A screenshot without --data-dir plays the level in a folder of its own: the
# player's level save (here ZAPPER_DATA_DIR's) still names the level reached.
mkdir -p "$data/player-saves"
echo '{"type": "LevelData", "nameScene": "Level 7", "isGameMute": false}' |
    "$zapper" save put "$data/player-saves/level" >/dev/null 2>&1
env ZAPPER_DATA_DIR="$data/player-saves" "${nodisplay[@]}" "$zapper" --screenshot "$data/s2.png" \
    --scene "Level 1" --frames 400 --size 54x96 >/dev/null 2>&1
check screenshot-keeps-player-save 0 "Level 7" -- "$zapper" save show "$data/player-saves/level"
# A window that plays past the level's auto-save (every 5 s) and ends
# leaves the level save behind, written as the game writes it.
# The offscreen driver plays it, with a warning that nothing will be shown.
check window-saves 0 "SDL_VIDEODRIVER=offscreen draws the window off screen; nothing will be shown" -- \
    env SDL_VIDEODRIVER=offscreen "$zapper" --frames 330 --data-dir "$data/play"
[ -s "$data/play/level" ] || fail window-saves "no level save in $data/play"
exit $failures
