#pragma once
// The headless render backend: draws nothing and keeps what it was given
// this frame, so tests can read what a real backend would have drawn. The
// list keeps its capacity from frame to frame.
#include <vector>

#include "platform/render/RenderBackend.h"

namespace zapper {

class NullRenderBackend final : public RenderBackend {
  public:
    void BeginFrame(const RenderFrame& frame) override;
    void DrawMeshes(const MeshDraw* items, size_t count) override;
    void DrawScreen(const DrawList2D& list) override;
    void EndFrame() override {}
    const RenderStats& stats() const override { return stats_; }

    RenderFrame frame;             // the last BeginFrame's
    std::vector<MeshDraw> meshes;  // this frame's, in drawing order
    int meshBatches = 0;           // this frame's, as a real backend would draw them
    int screenCommands = 0;        // this frame's screen draw commands
    int frames = 0;                // BeginFrame calls so far

  private:
    RenderStats stats_;
};

}  // namespace zapper
