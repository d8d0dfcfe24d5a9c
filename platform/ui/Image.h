#pragma once
// A picture (a texture) or, with no sprite, a plain rectangle of its colour,
// stretched over the element's rectangle. A fill draws only part of it:
//
// - Horizontal: from the left (origin 0) or the right (origin 1);
// - Vertical: from the bottom (origin 0) or the top (origin 1);
// - Radial360: a pie from the bottom (origin 0), right (1), top (2) or left
//   (3), clockwise unless `fillClockwise` is off.
//
// The fill amount is clamped to 0..1, whether set in code or in a scene.
#include <array>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace zapper {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array names{"None", "Horizontal", "Vertical", "Radial360"};
};

class Image : public Graphic {
    ZAPPER_COMPONENT(Image, Graphic)
  public:
    TextureRef sprite;  // null: a plain colour
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void Populate(GraphicMesh& mesh) const override;

  private:
    float fillAmount_ = 1;
};

}  // namespace zapper
