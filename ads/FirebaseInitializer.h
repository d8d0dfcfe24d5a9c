#pragma once
// Runs the analytics dependency check when its object is created, and keeps
// nothing.
#include "platform/core/Component.h"

namespace zapper {

class FirebaseInitializer : public Component {
    ZAPPER_COMPONENT(FirebaseInitializer, Component)
  public:
    void Awake() override;
};

}  // namespace zapper
