#pragma once
// A font baked into a glyph atlas, and text laid out into glyph quads. The
// canvas's texts and the world's 3D texts both draw through it: each quad
// is a rectangle of the atlas placed in the text's box. The font hands out
// its atlas as coverage bytes; the renderer makes the texture
// (platform/render/FontTexture.h), so text sits below render.
//
// The game's font is DejaVu Sans, installed with the system (Debian's
// fonts-dejavu-core) and found at run time; a missing font logs one error
// naming the places looked in, and texts then draw nothing.
//
// Layout works in box units: the caller's own (canvas units for the UI,
// world units for a 3D text). Glyph positions are relative to the box's
// centre, y up. Lines break at "\n" and, when wrapping, at spaces before the
// box's width; a word longer than a line breaks where it must.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace zapper {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GlyphQuad {
    Vector2 min, max;      // box units, from the box's centre, y up
    Vector2 uvMin, uvMax;  // atlas coordinates, 0..1, v = 0 at the top row
};

// The baked glyphs: one byte a pixel, the coverage, rows from the top.
struct GlyphAtlas {
    uint64_t id = 0;   // distinct for every font loaded in the process
    std::string name;  // "font:" and the file's path
    int width = 0;     // pixels
    int height = 0;    // pixels
    std::vector<uint8_t> coverage;
};

struct TextLayoutParams {
    float fontSize = 36;  // box units per em
    Vector2 boxSize;      // the box the text is placed in (box units)
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;          // break lines at the box's width (a width of 0 never wraps)
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

class Font {
  public:
    // The game's font, loaded once per process; null when it cannot be found.
    static std::shared_ptr<Font> Default();
    // A TrueType file; null, with an error naming the file, when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const GlyphAtlas& atlas() const;
    // Distance between two baselines at `fontSize`, in box units.
    float LineHeight(float fontSize) const;
    // The width of one line of `utf8` at `fontSize` (no wrapping).
    float LineWidth(std::string_view utf8, float fontSize) const;

    // Appends the quads of `utf8` to `out` (which is not cleared). Allocates
    // nothing once `out` has the capacity. Characters the font lacks draw as
    // nothing; invalid UTF-8 draws as U+FFFD.
    void Layout(std::string_view utf8, const TextLayoutParams& params,
                std::vector<GlyphQuad>& out) const;

    struct Impl;

  private:
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

using FontRef = std::shared_ptr<Font>;

}  // namespace zapper
