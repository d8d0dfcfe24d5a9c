#pragma once
// Writes and reads the two save files in the data folder (see
// platform/save/DataDirectory.h): "<data folder>/level" holds one LevelData,
// "<data folder>/player" one PlayerData. Nothing is cached: every load reads
// the file again. Main thread only.
//
// A save replaces the whole file atomically (platform/save/WholeFile.h): a
// crash or a full disk mid-save leaves the previous save readable. A save
// that fails logs an error naming the file and why.
//
// A load gives nothing when
// - there is no file: logs "Save file not found in <path>";
// - the file cannot be read or is not a readable stream (for example cut
//   short): logs one error naming the file and why;
// - the file holds a record of the other type or of no game type: silently.
#include <filesystem>
#include <optional>

#include "core/LevelData.h"
#include "core/PlayerData.h"

namespace zapper {

class LevelConfig;
class PlayerConfig;

class SystemControll {
  public:
    SystemControll() = delete;

    static void SaveLevel(const LevelData& data);
    // Saves LevelData(config).
    static void SaveLevel(const LevelConfig& config);
    static std::optional<LevelData> LoadLevel();
    static void SavePlayer(const PlayerData& data);
    // Saves PlayerData(config).
    static void SavePlayer(const PlayerConfig& config);
    static std::optional<PlayerData> LoadPlayer();

    // Where the two saves are, for messages about what they hold.
    static std::filesystem::path LevelPath();
    static std::filesystem::path PlayerPath();
};

}  // namespace zapper
