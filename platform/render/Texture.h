#pragma once
// A texture: a small RGBA picture, a named asset of the world's store
// (Assets.h). The game swaps textures on materials (robot faces, remote
// skins); the renderer uploads a texture when first drawn and again after
// its version changes: SetPixel bumps it, and code that writes `pixels`
// directly calls MarkChanged().
//
// A name is found, in this order, among the world's textures, the makers
// registered in code (Assets::RegisterMaker<Texture>), and the files
// content/textures/NAME.ppm (binary or text PPM, 8 bits per channel, opaque).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Assets.h"
#include "platform/render/GpuResource.h"

namespace zapper {

struct Texture {
    std::string name;
    int width = 0;                // pixels
    int height = 0;               // pixels
    std::vector<uint8_t> pixels;  // RGBA, 8 bits each, rows from the top

    uint64_t version = 1;  // bumped by SetPixel and MarkChanged
    GpuSlot gpu;           // the renderer's copy

    void MarkChanged() { ++version; }

    // A picture filled with one colour.
    static std::shared_ptr<Texture> Create(std::string name, int width, int height,
                                           Color fill = Color::white());
    // Out-of-range coordinates read as clear and write nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
};

using TextureRef = std::shared_ptr<Texture>;

// False while the current world is one nobody draws (its screen draw list is
// not wanted, DrawList2D.h). Makers of painted textures then make a texture
// of that name and no pixels: nothing of the game reads pixels, so the run
// plays the same, and its start skips the painting.
bool PixelsWanted();

// Parses a PPM file's bytes; throws ContentError naming `path` when broken.
TextureRef ParsePpm(const std::string& bytes, const std::string& path);

template <>
struct AssetKind<Texture> {
    static constexpr const char* label = "texture";
    static TextureRef Load(Assets& assets, const std::string& name);
    static std::string Places(const Assets& assets, const std::string& name);
};

// Scene JSON: a texture name, or null.
template <>
struct FieldCodec<TextureRef> {
    static void Read(const Json& j, TextureRef& v, LoadContext& ctx) {
        Assets::ReadByName(j, v, ctx);
    }
    static Json Write(const TextureRef& v) { return Assets::WriteByName(v); }
};

}  // namespace zapper
