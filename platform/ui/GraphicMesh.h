#pragma once
// What a graphic gets while the canvas draws it: its rectangle, the map from
// its own space (canvas units, pivot at the origin) to screen pixels, its
// colour with the canvas groups' alpha applied, and the draw list. The
// helpers map positions to the screen as they append.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/text/Font.h"
#include "platform/ui/Affine2D.h"
#include "platform/ui/RectTransform.h"

namespace zapper {

struct GraphicMesh {
    Rect rect;          // own space
    Affine2D toScreen;  // own space -> screen pixels
    float groupAlpha = 1;
    Color tint = Color::white();  // a button's state colour, for the graphic on its object
    DrawList2D* list = nullptr;
    std::vector<GlyphQuad>* glyphs = nullptr;  // scratch for texts, kept between frames

    // Colour with the button tint and the groups' alpha multiplied in.
    Color Tint(Color c) const {
        return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * groupAlpha};
    }
    // A rectangle of own space with a texture rectangle.
    void AddQuad(const Texture* texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                 Color color);
    // A fan around `ownSpace[0]` through the rest, at most kMaxFan vertices.
    static constexpr uint32_t kMaxFan = 16;
    void AddFan(const Texture* texture, const Vertex2D* ownSpace, uint32_t count);
};

}  // namespace zapper
