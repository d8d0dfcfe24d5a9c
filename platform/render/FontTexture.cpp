#include "platform/render/FontTexture.h"

#include <mutex>
#include <unordered_map>

namespace zapper {

const TextureRef& FontTexture(const Font& font) {
    // Worlds on other threads (parallel bot runs) draw text too.
    static std::mutex mutex;
    static std::unordered_map<uint64_t, TextureRef> textures;  // by atlas id
    const GlyphAtlas& atlas = font.atlas();
    std::lock_guard lock(mutex);
    TextureRef& texture = textures[atlas.id];
    if (!texture) {
        texture = Texture::Create(atlas.name, atlas.width, atlas.height, Color(1, 1, 1, 0));
        for (size_t i = 0; i < atlas.coverage.size(); ++i)
            texture->pixels[i * 4 + 3] = atlas.coverage[i];
    }
    return texture;
}

}  // namespace zapper
