#pragma once
// The level save's record, saved as the class "LevelData" with these members
// in this order: which level scene to resume and the mute flag.
#include <optional>
#include <string>

namespace zapper {

class LevelConfig;

struct LevelData {
    std::optional<std::string> nameScene;  // the scene to resume, e.g. "Level 1"; null only in
                                           // a save another program wrote
    bool isGameMute = false;               // the level configuration's mute flag

    LevelData() = default;
    LevelData(std::optional<std::string> nameScene, bool isGameMute);
    // What the level configuration saves: its sceneName and isGameMute.
    explicit LevelData(const LevelConfig& config);

    bool operator==(const LevelData&) const = default;
};

}  // namespace zapper
