#pragma once
// A text shown flat in the world (the on/off button's count), in the game's
// font (platform/text/Font.h), drawn by the Renderer while enabled on an
// active object.
//
// The text lies in its object's x-y plane, centred on the object, lines
// running along +x and stacked down -y, and reads right way round from the
// -z side (the side a camera looking along +z sees), like the "Quad" mesh.
// `size` is the height of one line in the object's units. Glyphs are
// unlit, in `color`, blended over what is behind. Without the font the text
// draws nothing.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/text/Font.h"

namespace zapper {

class Text3D : public Component {
    ZAPPER_COMPONENT(Text3D, Component)
  public:
    std::string text;  // UTF-8; "\n" breaks lines
    Color color = Color::white();
    float size = 0.1f;  // world units per line of text

    // On the renderer's list while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // The glyphs as a mesh in the object's space, remade only after `text`
    // or `size` changed; null when there is nothing to draw. Sets `atlas`
    // to the font's glyph texture.
    const Mesh* GlyphMesh(const Texture*& atlas);

  private:
    MeshRef mesh_;
    std::string builtText_;
    float builtSize_ = -1;
    std::vector<GlyphQuad> quads_;
};

}  // namespace zapper
