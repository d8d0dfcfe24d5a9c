#pragma once
// The touch input of whichever world runs now: a test's recording input
// outlives the worlds of the runs it watches, one after another.
#include <memory>

#include "bot/BotInput.h"
#include "platform/core/World.h"

namespace zapper::testing {

class CurrentWorldInput {
  public:
    InjectedInput& Get() {
        if (!real_ || world_ != &World::Current()) {
            world_ = &World::Current();
            real_ = std::make_unique<InjectedInput>(*world_);
        }
        return *real_;
    }

  private:
    World* world_ = nullptr;
    std::unique_ptr<InjectedInput> real_;
};

}  // namespace zapper::testing
