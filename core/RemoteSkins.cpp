/*
 * Paints the remote's four skins in code and registers makers for them and for the material.
 * Registration happens during static initialisation; the painting waits until a maker is called.
 */
#include "core/RemoteSkins.h"

#include <functional>
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace zapper {

namespace {

constexpr int kSize = 16;  // pixels a side

using Draw = void (*)(Texture&, Color);

// A body colour with a pattern in a second colour.
std::function<TextureRef()> MakeSkin(const char* name, Color body, Color ink, Draw draw) {
    // Captures by value, because the maker outlives this call and its arguments.
    return [=] {
        // When pixels are not wanted, a 0 by 0 texture carries the name and nothing is drawn.
        if (!PixelsWanted()) return Texture::Create(name, 0, 0);
        TextureRef t = Texture::Create(name, kSize, kSize, body);
        draw(*t, ink);
        return t;
    };
}

void Plain(Texture&, Color) {}

// Inks rows 0, 1, 4, 5, 8, 9, 12 and 13, so y + 1 stays inside the 16 rows.
void Stripes(Texture& t, Color c) {
    for (int y = 0; y < kSize; y += 4)
        for (int x = 0; x < kSize; ++x) {
            t.SetPixel(x, y, c);
            t.SetPixel(x, y + 1, c);
        }
}

// Squares of 4 by 4 pixels: the one at (0, 0) is inked, the one at (4, 0) keeps the body colour.
void Checks(Texture& t, Color c) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (((x / 4) + (y / 4)) % 2 == 0) t.SetPixel(x, y, c);
}

// Dots of 2 by 2 pixels starting at 1, 5, 9 and 13; the last ends at 14, inside the texture.
void Dots(Texture& t, Color c) {
    for (int y = 1; y < kSize; y += 4)
        for (int x = 1; x < kSize; x += 4) {
            t.SetPixel(x, y, c);
            t.SetPixel(x + 1, y, c);
            t.SetPixel(x, y + 1, c);
            t.SetPixel(x + 1, y + 1, c);
        }
}

// The value is unused; initialising it is what runs the registrations.
[[maybe_unused]] const bool registered = [] {
    using RemoteSkins::kTextures;
    Assets::RegisterMaker<Texture>(
        kTextures[0], MakeSkin(kTextures[0], Color(0.15f, 0.15f, 0.17f), Color::black(), Plain));
    Assets::RegisterMaker<Texture>(
        kTextures[1], MakeSkin(kTextures[1], Color(0.85f, 0.2f, 0.2f), Color::white(), Stripes));
    Assets::RegisterMaker<Texture>(kTextures[2], MakeSkin(kTextures[2], Color(0.2f, 0.45f, 0.9f),
                                                          Color(0.95f, 0.85f, 0.2f), Checks));
    Assets::RegisterMaker<Texture>(
        kTextures[3], MakeSkin(kTextures[3], Color(0.25f, 0.75f, 0.35f), Color::black(), Dots));
    Assets::RegisterMaker<Material>(RemoteSkins::kMaterial, [] {
        return Material::Create(RemoteSkins::kMaterial, Shader::Find("Standard"),
                                Assets::Current().Find<Texture>(kTextures[0]));
    });
    return true;
}();

}  // namespace

}  // namespace zapper
