#pragma once
// A font's glyph atlas as a texture: white glyphs whose alpha is the
// coverage. Made on the first draw that needs it and kept for the process,
// one per font, so every world shares it (the font itself lives as long).
#include "platform/render/Texture.h"
#include "platform/text/Font.h"

namespace zapper {

const TextureRef& FontTexture(const Font& font);

}  // namespace zapper
