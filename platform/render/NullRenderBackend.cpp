#include "platform/render/NullRenderBackend.h"

#include "platform/render/DrawList2D.h"
#include "platform/render/RenderScale.h"

namespace zapper {

void NullRenderBackend::BeginFrame(const RenderFrame& f) {
    frame = f;
    meshes.clear();
    screenCommands = 0;
    stats_ = {};
    stats_.sceneWidth = ScaledPixels(f.width, f.sceneScale);
    stats_.sceneHeight = ScaledPixels(f.height, f.sceneScale);
    ++frames;
}

void NullRenderBackend::DrawMesh(const MeshDraw& item) {
    meshes.push_back(item);
    ++stats_.drawCalls;
}

void NullRenderBackend::DrawScreen(const DrawList2D& list) {
    screenCommands += int(list.commands.size());
    stats_.drawCalls += int(list.commands.size());
}

}  // namespace zapper
