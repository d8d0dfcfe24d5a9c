// The renderer keeps within OpenGL ES 3.0: its shaders build in an ES 3.0
// context (Mesa offers one offscreen) and it draws there as it does on the
// desktop.
#include <gtest/gtest.h>

#include "app/Window.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/modules/MediaModules.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace zapper {
namespace {

// Opens a 64 × 64 offscreen ES window, builds the backend in its context and draws one frame
// holding both a lit-free 3D box and a 2D quad. The pixels read back show whether the shaders
// built and drew: red in the centre, black in a corner.
TEST(GlesRenderer, BuildsAndDrawsInAnEs3Context) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs an OpenGL context; node has no WebGL (the browser test draws)";
#endif
    WindowOptions wo;
    wo.width = 64;
    wo.height = 64;
    wo.offscreen = true;
    wo.es = true;
    std::string error;
    auto window = Window::Open(wo, error);
    ASSERT_NE(window, nullptr) << error;
    auto backend = GlRenderBackend::Create(error, true);
    ASSERT_NE(backend, nullptr) << error;
    // Kept for ReadPixels, since ownership moves into the renderer below; it is valid only while
    // the world lives.
    GlRenderBackend* gl = backend.get();
    {
        // The world, and the backend with it, ends with this scope, while the window and its
        // context are still open.
        World world;
        AddMediaModules(world);
        DrawList2D::Of(world);
        world.AddModule(std::make_unique<Renderer>(std::move(backend)));
        Screen::SetResolution(64, 64);
        GameObject& view = world.CreateObject("View");
        view.SetTag("MainCamera");
        view.AddComponent<Camera>().backgroundColor = Color::black();
        GameObject& box = world.CreateObject("Box");
        box.transform().SetPosition({0, 0, 3});
        auto& r = box.AddComponent<MeshRenderer>();
        r.mesh = Assets::Of(world).Find<Mesh>("Cube");
        r.material().shader = Shader::Find("Unlit/Texture");
        r.material().color = {1, 0, 0, 1};
        // Brings the 2D drawing into the same frame, clear of both pixels sampled below.
        DrawList2D::Of(world).AddQuad(nullptr, {0, 0}, {8, 8}, {0, 0}, {1, 1}, Color::white());
        world.Frame(1.0 / 60.0);
        std::vector<unsigned char> rgba(64 * 64 * 4);
        gl->ReadPixels(64, 64, rgba.data());
        // Four bytes a pixel: row 32, column 32 starts at byte 8320.
        const unsigned char* centre = &rgba[(32 * 64 + 32) * 4];
        EXPECT_GT(centre[0], 200);  // the red box in the middle
        EXPECT_LT(centre[1], 50);
        const unsigned char* corner = &rgba[(2 * 64 + 2) * 4];  // top-left: background
        EXPECT_LT(corner[0] + corner[1] + corner[2], 30);
        // The screen size is static and would carry over into later tests.
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
}

}  // namespace
}  // namespace zapper
