#pragma once
// The OpenGL render backend (OpenGL 3.3 core through libepoxy). It keeps to
// what OpenGL ES 3.0 also offers (vertex arrays, 32-bit indices, GLSL 3.30
// shaders that differ from GLSL ES 3.00 only in their first line), so a
// phone or browser build can reuse it.
//
// Make it with the context current, on the thread that draws; every call
// after that needs the same context current. Meshes and textures are
// uploaded on first use and kept in their GpuSlot; when the asset goes, its
// GPU copy goes with it, or is left to the context's end if the backend has
// gone first. Draws into the current framebuffer (the window's).
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

namespace zapper {

class GlRenderBackend final : public RenderBackend {
  public:
    // Null, with the reason in `error`, when the shaders do not build (no
    // usable OpenGL 3.3 context).
    static std::unique_ptr<GlRenderBackend> Create(std::string& error, bool es = false);
    ~GlRenderBackend() override;

    void BeginFrame(const RenderFrame& frame) override;
    void DrawMeshes(const MeshDraw* items, size_t count) override;
    void DrawScreen(const DrawList2D& list) override;
    void EndFrame() override;
    const RenderStats& stats() const override;

    // The finished picture as RGBA rows from the top (width × height × 4
    // bytes into `out`, which must hold them). Call after EndFrame, before
    // the front end presents.
    void ReadPixels(int width, int height, unsigned char* out) const;

    struct State;

  private:
    explicit GlRenderBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace zapper
