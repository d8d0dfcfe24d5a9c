#pragma once
// Something drawn over the world that may take a press before the world's
// colliders see it (the user-interface canvas). An engine module implements
// it; the tap module asks the world's first such module when the main
// pointer goes down, and a press it claims gets no OnMouseDown.
#include "platform/core/Math.h"

namespace zapper {

class ITapFilter {
  public:
    virtual ~ITapFilter() = default;
    // `screenPoint` in pixels from the bottom-left corner.
    virtual bool ClaimsPointer(Vector2 screenPoint) = 0;
};

}  // namespace zapper
