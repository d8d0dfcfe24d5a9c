#pragma once
// A text shown on a flat mesh in the world (the on/off button's count).
// Data only for now: nothing is drawn yet.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class Text3D : public Component {
    ZAPPER_COMPONENT(Text3D, Component)
  public:
    std::string text;  // UTF-8; "\n" breaks lines
    Color color = Color::white();
    float size = 0.1f;  // world units per line of text
};

}  // namespace zapper
