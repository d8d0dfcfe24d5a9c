#pragma once
// How the game's save records map onto MS-NRBF streams. Writing binds the
// four record types to the game's library name; reading binds by class name
// and member layout (member names, order and declared types) only, so a save
// written under another library name (another build, a test tool) still loads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/LevelData.h"
#include "core/PlayerData.h"
#include "platform/save/NrbfValue.h"

namespace zapper {

inline constexpr std::string_view kSaveLibraryName =
    "Zapper, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

using SaveRecord = std::variant<LevelData, PlayerData>;

nrbf::Value ToNrbf(const LevelData& level);
nrbf::Value ToNrbf(const PlayerData& player);

// The stream's bytes; nothing only for text too long for the format (2 GiB).
std::optional<std::vector<std::uint8_t>> EncodeSave(const SaveRecord& record);

// The stream EncodeSave gives for `level`, written into `out` (cleared first)
// with no Value tree between: the level is saved every few seconds of play,
// which must allocate nothing, and `out` is kept by the caller so its memory
// is reused. False only for text too long for the format.
bool EncodeLevelSave(const LevelData& level, std::vector<std::uint8_t>& out);

// Nothing unless the root is a LevelData or a PlayerData with the game's
// member layout, holding values that fit it.
std::optional<SaveRecord> SaveRecordFromNrbf(const nrbf::Value& root);

// What a root holds, for messages: "a string", "an array", "class Foo".
std::string DescribeRoot(const nrbf::Value& root);

}  // namespace zapper
