#pragma once
// The game-over panel, up when a hostile robot has caught the player: the
// remote stops answering, the backdrop fades in, the lose banner slides in
// from the left and the retry and skip buttons rise from below.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class CanvasGroup;
class GameObject;

class GameOverPanal : public Component {
    ZAPPER_COMPONENT(GameOverPanal, Component)
  public:
    Ref<CanvasGroup> background;  // faded from invisible to opaque
    Ref<GameObject> retryButton;
    Ref<GameObject> skipButton;
    Ref<GameObject> loseImg;  // the lose banner

    // Button handlers. Retry restarts the active level, but only on level 1
    // or below; Skip goes on to the next level.
    void RetryLevel();
    void SkipLevel();

    void OnEnable() override;

  private:
    Vector2 sizeCanvas;
    bool reportedNoCanvas = false;
};

}  // namespace zapper
