#pragma once
// The bot's only way to act on the game: the gestures a person makes on the
// touch screen. InjectedInput turns them into pointer events on the input
// module, so they take the same path as a real finger; a test can put any
// other BotInput in its place.
#include "platform/core/Math.h"

namespace zapper {

class World;

class BotInput {
  public:
    virtual ~BotInput() = default;
    // Finger down at `from`, moved evenly to `to` over `frames` frames, up.
    virtual void Drag(Vector2 from, Vector2 to, int frames) = 0;
    // A short touch at `at` that does not drag.
    virtual void Tap(Vector2 at) = 0;
};

class InjectedInput final : public BotInput {
  public:
    explicit InjectedInput(World& world) : world_(world) {}
    void Drag(Vector2 from, Vector2 to, int frames) override;
    void Tap(Vector2 at) override;

  private:
    World& world_;
};

}  // namespace zapper
