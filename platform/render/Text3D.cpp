/*
 * Signs the text in and out with the current world's Renderer and builds its glyph mesh on
 * request. GlyphMesh() lays the string out into quads_, turns each quad into two triangles, and
 * keeps the mesh together with the text and size it was built from, so unchanged text costs only a
 * comparison.
 */
#include "platform/render/Text3D.h"

#include "platform/core/World.h"
#include "platform/render/FontTexture.h"
#include "platform/render/Renderer.h"
#include "platform/text/Font.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Text3D, [](FieldList<Text3D>& f) {
    f.Field("text", &Text3D::text);
    f.Field("color", &Text3D::color);
    f.Field("size", &Text3D::size);
});

void Text3D::OnEnable() {
    if (Renderer* r = World::Current().GetModule<Renderer>()) r->Add(*this);
}

void Text3D::OnDisable() {
    if (Renderer* r = World::Current().GetModule<Renderer>()) r->Remove(*this);
}

const Mesh* Text3D::GlyphMesh(const Texture*& atlas) {
    const FontRef& font = Font::Default();
    atlas = nullptr;
    // Written as !(size > 0) so that a NaN size is refused too.
    if (!font || text.empty() || !(size > 0)) return nullptr;
    // Set before the early return below, so the caller gets the atlas for a reused mesh as well.
    atlas = FontTexture(*font).get();
    if (mesh_ && builtText_ == text && builtSize_ == size) return mesh_.get();

    // One em of `fontSize` makes one line of `size`.
    TextLayoutParams params;
    // If LineHeight(1) were 1.25, a size of 0.5 would give a font size of 0.4.
    params.fontSize = size / font->LineHeight(1);
    params.wrap = false;
    quads_.clear();
    font->Layout(text, params, quads_);
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "Text3D";
    }
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.normals.clear();
    m.uv.clear();
    m.triangles.clear();
    for (const GlyphQuad& q : quads_) {
        // Taken before the corners go in: the second quad has base 4 and the triangles 4, 5, 6 and
        // 4, 6, 7.
        auto base = uint32_t(m.vertices.size());
        // Corners clockwise seen from -z: bottom-left, top-left, top-right, bottom-right.
        m.vertices.insert(m.vertices.end(), {{q.min.x, q.min.y, 0},
                                             {q.min.x, q.max.y, 0},
                                             {q.max.x, q.max.y, 0},
                                             {q.max.x, q.min.y, 0}});
        // uvMin.y goes with the top corners, because texture rows run from the top while y runs
        // up.
        m.uv.insert(m.uv.end(), {{q.uvMin.x, q.uvMax.y},
                                 {q.uvMin.x, q.uvMin.y},
                                 {q.uvMax.x, q.uvMin.y},
                                 {q.uvMax.x, q.uvMax.y}});
        m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m.normals.assign(m.vertices.size(), Vector3::back());
    m.MarkChanged();
    builtText_ = text;
    builtSize_ = size;
    return m.triangles.empty() ? nullptr : mesh_.get();
}

}  // namespace zapper
