#pragma once
// The save records as JSON, for the `zapper save show|put` support tool:
//   {"type": "LevelData", "nameScene": "Level 7", "isGameMute": false}
//   {"type": "PlayerData",
//    "skillsList": [{"id": 0, "skillName": "Skill_01", "isEnable": true}, ...],
//    "skinList": [{"skinName": "Skin_00", "isEnable": true, "textureIndex": 0}, ...],
//    "currentSkin": {"skinName": "Skin_00", "isEnable": true, "textureIndex": 0}}
// Members come in the file's order; a null array or string is JSON null.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/SaveRecords.h"

namespace zapper {

nlohmann::ordered_json SaveToJson(const SaveRecord& record);

// Accepts exactly the form above: every member present, no others, each of
// its type, integers within 32 bits. On failure, error names the place
// ("skinList[2].isEnable: expected true or false").
std::optional<SaveRecord> SaveFromJson(const nlohmann::ordered_json& json, std::string& error);

}  // namespace zapper
