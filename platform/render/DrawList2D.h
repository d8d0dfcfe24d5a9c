#pragma once
// Screen-space triangles drawn over the 3D scene: the user-interface canvas,
// and anything else that paints flat on the screen (an ad placeholder, say).
//
// 1. At the start of every frame (BeginFrame) the list is emptied.
// 2. Producers append during the render phase (EndFrame); a producer's
//    module must be added to the world before the renderer's.
// 3. The renderer draws the commands last, in order (painter's order, alpha
//    blended, no depth test), each with its texture (null: plain colour).
//    Plain-colour commands share a draw call with their textured neighbours
//    (BatchEnd), so a panel of buttons and labels is one call, not two a
//    button.
// Headless the list is filled the same way and nobody draws it, so tests
// read what would be drawn, unless the run turns `wanted` off (a headless run
// of the executable, the bot's runs): then the producers skip their work, the
// list stays empty and the font's atlas is never made. Nothing the game
// keeps depends on the list, so a run plays the same either way. The
// vectors keep their capacity: a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"

namespace zapper {

struct Texture;

struct Vertex2D {
    Vector2 position;              // pixels from the bottom-left corner of the screen, y up
    Vector2 uv;                    // texture coordinates, 0..1, v = 0 at the top row
    Color color = Color::white();  // multiplies the texture's colour
};

struct DrawCommand2D {
    const Texture* texture = nullptr;  // null: plain colour; must outlive the frame
    uint32_t firstIndex = 0;           // into indices
    uint32_t indexCount = 0;           // three a triangle
};

class DrawList2D final : public EngineModule {
  public:
    // The list of `world`, added to it on first use.
    static DrawList2D& Of(World& world);

    void BeginFrame(World&) override { Clear(); }
    void Clear();

    // Appends a triangle list; indices are relative to the first vertex given.
    // Joins the previous command when it uses the same texture.
    void AddTriangles(const Texture* texture, const Vertex2D* vertices, uint32_t vertexCount,
                      const uint32_t* indices, uint32_t indexCount);
    // An axis-aligned rectangle (pixels) with a texture rectangle (0..1).
    void AddQuad(const Texture* texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                 Color color);

    // One past the last command, from `first`, that one draw call can take:
    // they follow each other in `indices`, within it, and use at most one
    // texture besides plain colour. `texture` is set to that texture (or null).
    size_t BatchEnd(size_t first, const Texture*& texture) const;

    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;
    bool wanted = true;  // false: nobody will draw this world's screen
};

}  // namespace zapper
