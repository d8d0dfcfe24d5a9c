#pragma once
// The folder the game keeps its saves in, chosen in this order:
// 1. the folder given to SetDataDirectory (the executable's --data-dir);
// 2. $ZAPPER_DATA_DIR;
// 3. $XDG_DATA_HOME/zapper, when XDG_DATA_HOME is an absolute path;
// 4. ~/.local/share/zapper.
// Main thread only, like every save call.
#include <filesystem>
#include <string>

#include "platform/save/WholeFile.h"

namespace zapper {

// An empty path goes back to the environment's choice. `sync` says whether
// what is written into the folder (saves, the analytics store, the install
// identifier) is synced to the disk: always for a player's folder, which the
// environment's choice is; DiskSync::Off only for a folder that is thrown
// away after the run (the bot's in zapper sim).
void SetDataDirectory(std::filesystem::path folder, DiskSync sync = DiskSync::On);
// The choice above; On once the folder goes back to the environment's.
// Any thread may ask.
DiskSync DataDirectorySync();

// Creates the folder (and its parents) the first time it is chosen. When it
// cannot, it logs an error naming the folder and still returns it, so the
// save that follows fails with a message of its own instead of writing
// somewhere else. A folder removed while the game runs is not made again.
std::filesystem::path DataDirectory();

// The folder DataDirectory() would give, without creating it (the tools
// that only read the folder must not make one).
std::filesystem::path ChosenDataDirectory();

// DataDirectory() / name, kept between calls while the choice of folder
// stays the same: the timed save asks during play, which must not allocate.
// The reference lasts until the next call. `name` is a literal, a plain file
// name.
const std::filesystem::path& DataFile(const char* name);

}  // namespace zapper
