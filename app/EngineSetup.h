#pragma once
// Adds the engine modules and services to a fresh world, in frame order.
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/save/DataFolderLock.h"

namespace zapper {

// Takes the data folder for this game (DataDirectory(), after --data-dir):
// its lock, then the leftovers of saves that never finished are removed.
// Nothing, with *error, when another game holds it; hold the result for as
// long as the game runs.
std::optional<DataFolderLock> ClaimDataFolder(const Options& options, std::string& error);

class World;

// False (with a message on standard error) when a setting is unusable.
bool ConfigureEngine(World& world, const Options& options);

// Every log line on standard output as "[level] message"; the sink's id.
int AddStdoutLogSink();

// Loads options.scene as the game's first scene and checks that the game
// manager came with it; false and why (the log has the details).
bool StartFirstScene(World& world, const Options& options, std::string& error);

}  // namespace zapper
