/*
 * Lays out a string with the default font and adds one textured quad per glyph. Populate repeats
 * the layout on each call and leaves its glyphs in the mesh's scratch vector, so a changed text or
 * rectangle needs no invalidation.
 */
#include "platform/ui/Text.h"

#include "platform/render/FontTexture.h"
#include "platform/ui/GraphicMesh.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Text, [](FieldList<Text>& f) {
    f.Field("text", &Text::text);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    f.Field("wrap", &Text::wrap);
    f.Field("lineSpacing", &Text::lineSpacing);
});

float Text::preferredWidth() const {
    const FontRef& font = Font::Default();
    if (!font) return 0;
    float widest = 0;
    std::string_view rest = text;
    while (true) {
        size_t end = rest.find('\n');
        // On the last line end is npos, and substr then takes all that is left. "ab\ncde" measures
        // "ab", then "cde".
        float w = font->LineWidth(rest.substr(0, end), fontSize);
        if (w > widest) widest = w;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return widest;
}

void Text::Populate(GraphicMesh& mesh) const {
    if (text.empty() || !mesh.glyphs) return;
    const FontRef& font = Font::Default();
    if (!font) return;
    TextLayoutParams params;
    params.fontSize = fontSize;
    params.boxSize = mesh.rect.size();
    params.alignment = alignment;
    params.wrap = wrap;
    params.lineSpacing = lineSpacing;
    // Drops glyphs left by an earlier text but keeps the vector's capacity.
    mesh.glyphs->clear();
    font->Layout(text, params, *mesh.glyphs);
    const Texture* atlas = FontTexture(*font).get();
    Color c = mesh.Tint(color);
    // Glyph quads are placed relative to the box's centre, while mesh.rect is relative to the
    // pivot; adding the centre bridges the two.
    Vector2 centre = mesh.rect.center();
    for (const GlyphQuad& q : *mesh.glyphs)
        mesh.AddQuad(atlas, centre + q.min, centre + q.max, q.uvMin, q.uvMax, c);
}

}  // namespace zapper
