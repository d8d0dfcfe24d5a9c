#pragma once
// What the Renderer asks of a graphics API, one frame at a time:
//
// 1. BeginFrame(frame): clear to the camera's background, take the view and
//    the light for the frame, and the scale the scene is drawn at.
// 2. DrawMeshes(items): the scene's items in drawing order (RenderOrder in
//    Renderer.h). Neighbours that share mesh, texture, lighting and
//    blending (SameBatch) are one batch, drawn with one call.
// 3. DrawScreen(list): the screen-space triangles, last, in order, at full
//    resolution over the scene (scaled up first if it was drawn smaller).
// 4. EndFrame(): finish the picture (the front end presents it).
//
// A backend keeps its own copies of meshes and textures in their GpuSlot
// (GpuResource.h) and uploads again when an asset's version changes. Items
// whose mesh or texture cannot be made are skipped, never a crash. Two
// backends: GlRenderBackend (OpenGL 3.3 core, within what OpenGL ES 3.0
// offers) and NullRenderBackend (headless: records what would be drawn).
#include <cstddef>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/Matrix4.h"

namespace zapper {

struct Mesh;
struct Texture;
class DrawList2D;

struct RenderFrame {
    int width = 1, height = 1;  // the surface, pixels: the 3D scene fills it
    // The play area inside the surface, which the screen pass (the canvas,
    // ad placeholders) draws in; its pixels are the screen list's.
    int screenLeft = 0, screenWidth = 1, screenHeight = 1;
    // The 3D scene's share of the width and height (RenderScale.h): below 1
    // it is drawn into a smaller picture and scaled up before the screen
    // list, which stays at full resolution.
    float sceneScale = 1;
    Color clearColor;
    Matrix4 viewProjection;
    Vector3 lightDirection{0, -1, 0};   // world, the way the light travels (unit)
    Color lightColor = Color::white();  // intensity included
    Color ambient{0.4f, 0.4f, 0.4f, 1};
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;  // null: plain colour
    Color color = Color::white();
    bool lit = true;                                      // "Standard"; false for "Unlit/Texture"
    bool transparent = false;                             // alpha blended, no depth writes
    Matrix4 mvp;                                          // local to clip
    float normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // local to world normals, column-major
};

// Drawn in one call with `a` when it follows it: the colour and the place
// may differ, nothing else.
inline bool SameBatch(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.lit == b.lit &&
           a.transparent == b.transparent;
}

// Counted per frame, from BeginFrame.
struct RenderStats {
    int drawCalls = 0;     // mesh batches, screen batches and the scene's scaling sent to the GPU
    int stateChanges = 0;  // program, texture, vertex array, blend and depth-write switches
    int uploads = 0;       // meshes and textures sent (again) this frame
    int trianglesDrawn = 0;
    int sceneWidth = 0, sceneHeight = 0;  // pixels the 3D scene was drawn at
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(const RenderFrame& frame) = 0;
    virtual void DrawMeshes(const MeshDraw* items, size_t count) = 0;
    virtual void DrawScreen(const DrawList2D& list) = 0;
    virtual void EndFrame() = 0;
    virtual const RenderStats& stats() const = 0;
};

}  // namespace zapper
