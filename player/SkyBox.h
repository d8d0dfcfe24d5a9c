#pragma once
// Spins the sky object about the world's vertical axis, through its
// own position.
#include "platform/core/Component.h"

namespace zapper {

class SkyBox : public Component {
    ZAPPER_COMPONENT(SkyBox, Component)
  public:
    float spinSpeed = 0;  // degrees per second, set in the scene

    void Update() override;

    static void Describe(FieldList<SkyBox>& f);
};

}  // namespace zapper
