#pragma once
// A text laid out in the element's rectangle with the game's font (see
// platform/text/Font.h): size in canvas units per em, alignment within the
// rectangle, wrapping at its width, the graphic's colour. Without the font
// (an error at start-up names the places looked in) texts draw nothing and
// the rest of the interface works.
#include <array>
#include <string>

#include "platform/text/Font.h"
#include "platform/ui/Graphic.h"

namespace zapper {

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Graphic {
    ZAPPER_COMPONENT(Text, Graphic)
  public:
    std::string text;
    float fontSize = 36;  // canvas units per em
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;

    // The width of the text's longest line, unwrapped, in canvas units
    // (0 without the font).
    float preferredWidth() const;

    void Populate(GraphicMesh& mesh) const override;
};

}  // namespace zapper
