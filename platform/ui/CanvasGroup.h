#pragma once
// Settings for an element and everything below it:
// - alpha (0..1, clamped) multiplies the colour of every graphic below;
// - interactable off makes every button below ignore presses;
// - blocksRaycasts off makes the graphics below transparent to taps, which
//   then go to what lies beneath (other elements, or the world).
// Groups nest: alphas multiply, and any group above that is off turns the
// setting off, unless a group has `ignoreParentGroups`.
#include "platform/core/Component.h"
#include "platform/tween/AlphaTarget.h"

namespace zapper {

class CanvasGroup : public Component, public IAlphaTarget {
    ZAPPER_COMPONENT(CanvasGroup, Component)
  public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const override { return alpha_; }
    void SetAlpha(float alpha) override;

  private:
    float alpha_ = 1;
};

}  // namespace zapper
