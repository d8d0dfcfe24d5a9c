#pragma once
// The render engine module: in the frame's last phase (EndFrame) it draws,
// through its backend, every enabled MeshRenderer and Text3D on an active
// object whose layer the main camera sees, lit by the first Light (or the default one,
// Light.h), then the screen-space draw list (DrawList2D) over it.
//
// - Opaque items go first, front to back, so nearer surfaces hide what is
//   behind them before it is shaded; items that share a mesh, a texture and
//   the shader's lighting go together as one batch (RenderBackend.h), and
//   batches follow their nearest item. An opaque item around the camera
//   (its mesh's box holds the camera, as the sky's does) goes after the
//   others: it lies behind all of them, and only what they leave uncovered
//   of it is shaded. Ties go in the order the renderers were enabled.
// - Transparent ones (material colour alpha below 1, and texts) follow, far
//   to near from the camera; neighbours that can share a batch do.
// - With no main camera the frame is cleared to black and only the screen
//   list is drawn.
// - The scene is drawn at renderScale() of the screen's size and scaled up;
//   the screen list always at full size.
// - Add the renderer to the world after the modules that fill the screen
//   list (the canvas) and before the first scene loads: renderers and lights
//   sign in when they are enabled.
// - A steady frame allocates nothing: the lists keep their capacity.
#include <memory>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Handle.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderScale.h"

namespace zapper {

class Component;
class MeshRenderer;
class Light;
class Text3D;
class World;

class Renderer final : public EngineModule {
  public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    void EndFrame(World& world) override;

    const RenderStats& stats() const { return backend_->stats(); }

    // The share of the screen the 3D scene is drawn at (the interface is
    // always drawn in full). Fixed or chosen from frame times; whoever runs
    // the frames hands it their times (the front end does).
    RenderScale& renderScale() { return scale_; }
    const RenderScale& renderScale() const { return scale_; }

    // Called by the components as they are enabled and disabled.
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(Text3D& t);
    void Remove(Text3D& t);

  private:
    struct Sorted {
        float depth;  // along the camera's forward axis
        int index;    // into items_
        bool around;  // opaque, and its mesh's box holds the camera
    };
    struct Batch {
        int first, end;  // into opaque_
    };
    void Gather(const Matrix4& viewProjection, Vector3 cameraPosition, Vector3 cameraForward,
                unsigned cullingMask);
    // Places the draw at its owner's transform and queues it for sorting if
    // it blends.
    void Push(const Component& owner, const MeshDraw& draw, const Matrix4& viewProjection,
              Vector3 cameraPosition, Vector3 cameraForward);
    // items_ into drawing order, in ordered_.
    void Order();
    void ApplyLight(RenderFrame& frame) const;

    std::unique_ptr<RenderBackend> backend_;
    RenderScale scale_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Text3D>> texts_;
    std::vector<MeshDraw> items_;
    std::vector<Sorted> opaque_, transparent_;
    std::vector<Batch> batches_;
    std::vector<MeshDraw> ordered_;
};

}  // namespace zapper
