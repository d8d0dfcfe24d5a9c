#pragma once
// Something with an opacity a tween can fade: a canvas group, an image.
// A component implements it alongside Component; Tween::Alpha finds the
// first such component on the tweened object.
namespace zapper {

class IAlphaTarget {
  public:
    virtual ~IAlphaTarget() = default;
    virtual float alpha() const = 0;  // 0 invisible .. 1 opaque
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace zapper
