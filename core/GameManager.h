#pragma once
// The game manager: the one object kept across every scene change. It holds
// the class-wide game state, sets the frame rate and, before its first frame,
// restores the saved level and the player's progress through the level and
// player configurations in its own hierarchy.
#include "platform/core/Component.h"

namespace zapper {

class GameManager : public Component {
    ZAPPER_COMPONENT(GameManager, Component)
  public:
    // The first game manager created; later ones are neither registered nor removed.
    static Ref<GameManager> intance;
    // Camera look input: true the pointer path, false the touch path.
    static bool isTesting;
    // Number of the level being played ("Level " + levelIndex).
    static int levelIndex;

    // True while the device reports any network reachability.
    bool CheckInternetConnection() const;

    void Awake() override;
    void Start() override;
};

}  // namespace zapper
