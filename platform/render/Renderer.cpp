#include "platform/render/Renderer.h"

#include <algorithm>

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
    return c.enabled() && c.gameObject().activeInHierarchy() &&
           (cullingMask & (1u << unsigned(c.gameObject().layer())));
}
}  // namespace

void Renderer::Push(const Component& owner, const MeshDraw& draw, const Matrix4& viewProjection,
                    Vector3 cameraPosition, Vector3 cameraForward) {
    const Transform& t = owner.transform();
    Vector3 position = t.position();
    Quaternion rotation = t.rotation();
    Vector3 scale = t.lossyScale();
    MeshDraw& d = items_.emplace_back(draw);
    d.mvp = viewProjection * Matrix4::TRS(position, rotation, scale);
    NormalMatrix(rotation, scale, d.normalMatrix);
    if (d.transparent)
        transparent_.push_back(
            {Vector3::Dot(position - cameraPosition, cameraForward), int(items_.size() - 1)});
}

void Renderer::Gather(const Matrix4& viewProjection, Vector3 cameraPosition, Vector3 cameraForward,
                      unsigned cullingMask) {
    items_.clear();
    transparent_.clear();
    for (size_t i = 0; i < renderers_.size(); ++i) {
        MeshRenderer* r = renderers_[i].Get();
        if (!r) continue;  // removed without a disable (a torn-down world)
        if (!Seen(*r, cullingMask)) continue;
        const Material* m = r->sharedMaterial.get();
        if (!r->mesh || !m || !m->shader || r->mesh->triangles.empty()) continue;
        MeshDraw d;
        d.mesh = r->mesh.get();
        d.texture = m->mainTexture.get();
        d.color = m->color;
        d.lit = m->shader->lit();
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
        d.transparent = true;
        Push(*text, d, viewProjection, cameraPosition, cameraForward);
    }
    // Far to near, ties in enable order, so blending stacks the same way
    // every frame.
    std::sort(transparent_.begin(), transparent_.end(), [](const Sorted& a, const Sorted& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
}

void Renderer::EndFrame(World& world) {
    RenderFrame frame;
    frame.width = Screen::surfaceWidth();
    frame.height = Screen::surfaceHeight();
    frame.screenLeft = Screen::playAreaLeft();
    frame.screenWidth = Screen::width();
    frame.screenHeight = Screen::height();
    Camera* camera = Camera::main();
    if (camera) {
        const Transform& ct = camera->transform();
        Matrix4 view = Matrix4::View(ct.position(), ct.rotation());
        // Across the whole surface with the play area's vertical field: the
        // play area shows what the camera's own aspect would, and the sides
        // beside a centred play area show more of the same scene.
        const float aspect = camera->aspect() * float(frame.width) / float(frame.screenWidth);
        Matrix4 projection = Matrix4::Perspective(camera->fieldOfView, aspect,
                                                  camera->nearClipPlane, camera->farClipPlane);
        frame.viewProjection = projection * view;
        frame.clearColor = camera->backgroundColor;
        frame.clearColor.a = 1;
        ApplyLight(frame);
        Gather(frame.viewProjection, ct.position(), ct.forward(), camera->cullingMask);
    } else {
        frame.clearColor = Color::black();
        items_.clear();
        transparent_.clear();
    }

    backend_->BeginFrame(frame);
    for (const MeshDraw& d : items_)
        if (!d.transparent) backend_->DrawMesh(d);
    for (const Sorted& s : transparent_) backend_->DrawMesh(items_[size_t(s.index)]);
    if (const DrawList2D* list = world.GetModule<DrawList2D>()) backend_->DrawScreen(*list);
    backend_->EndFrame();
}

}  // namespace zapper
