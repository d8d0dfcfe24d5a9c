#include "platform/render/NullRenderBackend.h"

#include "platform/render/DrawList2D.h"

namespace zapper {

void NullRenderBackend::BeginFrame(const RenderFrame& f) {
    frame = f;
    meshes.clear();
    screenCommands = 0;
    stats_ = {};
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
