#pragma once
// A text that names the level being played ("LEVEL 7"), set each time its
// object is shown, so the player sees where a restart has brought them.
#include <string>

#include "platform/core/Component.h"

namespace zapper {

class LevelNumberText : public Component {
    ZAPPER_COMPONENT(LevelNumberText, Component)
  public:
    std::string prefix = "LEVEL ";  // put before the number

    // The Text on the same object shows prefix and LevelBeingPlayed().
    void OnEnable() override;

    // The number of the active "Level N" scene, else GameManager::levelIndex.
    static int LevelBeingPlayed();
};

}  // namespace zapper
