/*
 * Turns the world's enabled mesh renderers, 3D texts and first usable light into one frame for the
 * backend. Components register themselves in lists; EndFrame then reads the main camera, has
 * Gather build a draw per visible item through Push, has Order arrange them, and hands the result
 * to the backend, followed by the screen list. The per-frame vectors are members that successive
 * steps fill and read, so the steps must run in that order.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/RefList.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Text3D.h"

namespace zapper {

// Takes ownership of the backend, which must not be null: EndFrame calls it every frame.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}
Renderer::~Renderer() = default;

void Renderer::Add(MeshRenderer& r) {
    AddOnce(renderers_, r);
}
void Renderer::Remove(MeshRenderer& r) {
    RemoveFrom(renderers_, r);
}
void Renderer::Add(zapper::Light& l) {
    AddOnce(lights_, l);
}
void Renderer::Remove(zapper::Light& l) {
    RemoveFrom(lights_, l);
}

void Renderer::Add(Text3D& t) {
    AddOnce(texts_, t);
}
void Renderer::Remove(Text3D& t) {
    RemoveFrom(texts_, t);
}

// The first light in the list that is enabled and active decides everything; later ones add
// nothing. With none, a fixed direction, white light and grey ambient are used.
void Renderer::ApplyLight(RenderFrame& frame) const {
    for (const Ref<zapper::Light>& ref : lights_) {
        const zapper::Light* l = ref.Get();
        if (!l || !l->enabled() || !l->gameObject().activeInHierarchy()) continue;
        frame.lightDirection = l->transform().forward().Normalized();
        frame.lightColor = {l->color.r * l->intensity, l->color.g * l->intensity,
                            l->color.b * l->intensity, 1};
        frame.ambient = l->ambient;
        return;
    }
    frame.lightDirection = (Quaternion::Euler(50, 150, 0) * Vector3::forward()).Normalized();
    frame.lightColor = Color::white();
    frame.ambient = {0.4f, 0.4f, 0.4f, 1};
}

namespace {
// Enabled, on an active object, on a layer the camera sees.
bool Seen(const Component& c, unsigned cullingMask) {
    // The layer number picks one bit of the mask: layer 3 tests bit value 8. It must lie in 0..31
    // for the shift to be defined.
    return c.enabled() && c.gameObject().activeInHierarchy() &&
           (cullingMask & (1u << unsigned(c.gameObject().layer())));
}
}  // namespace

namespace {
// Whether `point` (world) lies in `mesh`'s box placed at the transform.
bool HoldsPoint(const Mesh& mesh, Vector3 position, Quaternion rotation, Vector3 scale,
                Vector3 point) {
    // A flattened object has no volume to be inside, and the divisions below need non-zero scales.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return false;
    // Undoes the placement in reverse: position, rotation, then scale. A camera at x = 3 and an
    // unrotated cube at x = 1 scaled by 10 give local x = 0.2, within the cube's ±0.5.
    Vector3 local = rotation.Inverse() * (point - position);
    local = {local.x / scale.x, local.y / scale.y, local.z / scale.z};
    // This walks every vertex, once per opaque item per frame. It is a box test, so a point in a
    // sphere's box corner counts as inside.
    const Bounds b = mesh.bounds();
    return local.x >= b.min.x && local.x <= b.max.x && local.y >= b.min.y && local.y <= b.max.y &&
           local.z >= b.min.z && local.z <= b.max.z;
}
}  // namespace

// Adds the finished draw to items_ and a sort record to one of two lists. Records hold an index,
// not a pointer, because items_ may reallocate as it grows.
void Renderer::Push(const Component& owner, const MeshDraw& draw, const Matrix4& viewProjection,
                    Vector3 cameraPosition, Vector3 cameraForward) {
    const Transform& t = owner.transform();
    Vector3 position = t.position();
    Quaternion rotation = t.rotation();
    Vector3 scale = t.lossyScale();
    MeshDraw& d = items_.emplace_back(draw);
    d.mvp = viewProjection * Matrix4::TRS(position, rotation, scale);
    NormalMatrix(rotation, scale, d.normalMatrix);
    // Depth is measured along the view direction to the object's origin, not its nearest surface,
    // and is negative behind the camera.
    const Sorted sorted{Vector3::Dot(position - cameraPosition, cameraForward),
                        int(items_.size() - 1), false};
    if (d.transparent) {
        transparent_.push_back(sorted);
    } else {
        Sorted& s = opaque_.emplace_back(sorted);
        // A sky sphere centred on the camera has depth 0 and would sort to the front, though its
        // surface lies behind the scene; this mark sends it last instead.
        s.around = HoldsPoint(*d.mesh, position, rotation, scale, cameraPosition);
    }
}

void Renderer::Gather(const Matrix4& viewProjection, Vector3 cameraPosition, Vector3 cameraForward,
                      unsigned cullingMask) {
    for (size_t i = 0; i < renderers_.size(); ++i) {
        MeshRenderer* r = renderers_[i].Get();
        if (!r) continue;  // removed without a disable (a torn-down world)
        if (!Seen(*r, cullingMask)) continue;
        const Material* m = r->sharedMaterial.get();
        if (!r->mesh || !m || !m->shader || r->mesh->triangles.empty()) continue;
        MeshDraw d;
        // Draws borrow bare pointers, so the mesh and texture must stay alive until the backend
        // has drawn them.
        d.mesh = r->mesh.get();
        d.texture = m->mainTexture.get();
        d.color = m->color;
        d.lit = m->shader->lit();
        // Only the material colour's alpha decides this; transparency in the texture alone leaves
        // the item opaque.
        d.transparent = m->color.a < 1;
        Push(*r, d, viewProjection, cameraPosition, cameraForward);
    }
    for (size_t i = 0; i < texts_.size(); ++i) {
        Text3D* text = texts_[i].Get();
        if (!text || !Seen(*text, cullingMask)) continue;
        const Texture* atlas = nullptr;
        const Mesh* glyphs = text->GlyphMesh(atlas);
        if (!glyphs) continue;
        MeshDraw d;
        d.mesh = glyphs;
        d.texture = atlas;
        d.color = text->color;
        d.lit = false;
        // Text is blended even at full alpha, so it sorts far to near with the other transparent
        // items.
        d.transparent = true;
        Push(*text, d, viewProjection, cameraPosition, cameraForward);
    }
}

void Renderer::Order() {
    // Opaque: items that can share a batch side by side, each batch front
    // to back; then the batches by their nearest item, those around the
    // camera last. Pointers only group here: every order between items
    // comes from depths and enable order, the same every run.
    auto sameBatch = [this](const Sorted& a, const Sorted& b) {
        return a.around == b.around && SameBatch(items_[size_t(a.index)], items_[size_t(b.index)]);
    };
    // The keys must cover what SameBatch compares, or matching items would not end up adjacent.
    // `transparent` is left out since it is false for everything in this list.
    std::sort(opaque_.begin(), opaque_.end(), [this](const Sorted& a, const Sorted& b) {
        const MeshDraw &x = items_[size_t(a.index)], &y = items_[size_t(b.index)];
        if (a.around != b.around) return b.around;
        // std::less gives a total order over unrelated pointers, which a plain < does not promise.
        if (x.mesh != y.mesh) return std::less<const Mesh*>()(x.mesh, y.mesh);
        if (x.texture != y.texture) return std::less<const Texture*>()(x.texture, y.texture);
        if (x.lit != y.lit) return x.lit;
        return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
    });
    batches_.clear();
    for (int i = 0; i < int(opaque_.size()); ++i) {
        if (i == 0 || !sameBatch(opaque_[size_t(i - 1)], opaque_[size_t(i)]))
            batches_.push_back({i, i + 1});
        else
            batches_.back().end = i + 1;
    }
    // A batch's first item is its nearest, so it stands for the whole. Mesh A at depths 2 and 9
    // and mesh B at 5 come out as A2, A9, B5: batches stay whole even where depths interleave.
    std::sort(batches_.begin(), batches_.end(), [this](const Batch& a, const Batch& b) {
        const Sorted &x = opaque_[size_t(a.first)], &y = opaque_[size_t(b.first)];
        if (x.around != y.around) return y.around;
        return x.depth != y.depth ? x.depth < y.depth : x.index < y.index;
    });
    ordered_.clear();
    for (const Batch& b : batches_)
        for (int i = b.first; i < b.end; ++i)
            ordered_.push_back(items_[size_t(opaque_[size_t(i)].index)]);
    // Far to near, ties in enable order, so blending stacks the same way
    // every frame.
    std::sort(transparent_.begin(), transparent_.end(), [](const Sorted& a, const Sorted& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    for (const Sorted& t : transparent_) ordered_.push_back(items_[size_t(t.index)]);
}

void Renderer::EndFrame(World& world) {
    RenderFrame frame;
    frame.width = Screen::surfaceWidth();
    frame.height = Screen::surfaceHeight();
    frame.screenLeft = Screen::playAreaLeft();
    frame.screenWidth = Screen::width();
    frame.screenHeight = Screen::height();
    frame.sceneScale = scale_.value();
    items_.clear();
    opaque_.clear();
    transparent_.clear();
    Camera* camera = Camera::main();
    if (camera) {
        const Transform& ct = camera->transform();
        Matrix4 view = Matrix4::View(ct.position(), ct.rotation());
        // Across the whole surface with the play area's vertical field: the
        // play area shows what the camera's own aspect would, and the sides
        // beside a centred play area show more of the same scene.
        const float aspect = camera->aspect() * float(frame.width) / float(frame.screenWidth);
        // A surface 1600 wide with a play area 800 wide turns a camera aspect of 0.5 into 1.0.
        Matrix4 projection = Matrix4::Perspective(camera->fieldOfView, aspect,
                                                  camera->nearClipPlane, camera->farClipPlane);
        frame.viewProjection = projection * view;
        frame.clearColor = camera->backgroundColor;
        frame.clearColor.a = 1;
        ApplyLight(frame);
        Gather(frame.viewProjection, ct.position(), ct.forward(), camera->cullingMask);
    } else {
        frame.clearColor = Color::black();
    }
    // Runs without a camera too: it empties ordered_, so the previous frame's items are not drawn
    // again.
    Order();

    backend_->BeginFrame(frame);
    backend_->DrawMeshes(ordered_.data(), ordered_.size());
    if (const DrawList2D* list = world.GetModule<DrawList2D>()) backend_->DrawScreen(*list);
    backend_->EndFrame();
}

}  // namespace zapper
