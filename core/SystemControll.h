#pragma once
// Writes and reads the two save files in the data folder (see
// platform/save/DataDirectory.h): "<data folder>/level" holds one LevelData,
// "<data folder>/player" one PlayerData. Nothing is cached: every load reads
// the file again. Main thread only.
//
// A save encodes the record at once and, inside a world, hands the bytes to
// the world's save writer (platform/save/SaveWriter.h), which writes them on
// its own thread: the frame never waits for the disk, and of two saves of
// one file that the writer has not reached, only the later is written.
// Without a world the file is written before the call returns. Either way
// the whole file is replaced atomically (platform/save/WholeFile.h): a crash,
// a kill or a full disk mid-save leaves the previous save readable. A save
// that fails logs an error naming the file and why (from the writer: at the
// end of that frame). A load first waits for a save of the same file that
// is still on its way.
//
// A load gives nothing when
// - there is no file: logs "Save file not found in <path>";
// - the file cannot be read (a folder or a named pipe in its place, say) or
//   is not a readable stream (for example cut short): logs one error naming
//   the file and why;
// - the file holds a record of the other type or of no game type: logs one
//   error naming the file and what it holds ("holds class PlayerData
//   instead of a LevelData"), as for a damaged file: a slot that silently
//   starts the game on defaults hides the fault.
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
    // Waits until every save handed to the writer is on the disk. For the
    // moments the game may stall: a scene change, the end of a run.
    static void Flush();

    // Where the two saves are, for messages about what they hold.
    static std::filesystem::path LevelPath();
    static std::filesystem::path PlayerPath();
};

}  // namespace zapper
