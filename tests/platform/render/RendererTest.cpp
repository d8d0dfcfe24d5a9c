// What the renderer hands its backend, read through the null backend; and
// the primitive meshes' winding, which decides the side that is drawn.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/modules/MediaModules.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace zapper {
namespace {

// Sets up a world with a renderer on a null backend and one camera. Tests place boxes, run a frame
// and read what the backend recorded. The camera starts at the origin looking along +z, so a box
// with a positive z is in front of it.
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetResolution(540, 960);
        AddMediaModules(world);
        auto backend = std::make_unique<NullRenderBackend>();
        // Taken before the move below: the renderer then owns the backend, and this bare pointer
        // stays good only while world keeps the renderer.
        null = backend.get();
        world.AddModule(std::make_unique<Renderer>(std::move(backend)));
        GameObject& view = world.CreateObject("View");
        view.SetTag("MainCamera");
        camera = &view.AddComponent<Camera>();
    }
    void TearDown() override {
        // The resolution is static and outlives the world, so it would carry over into later
        // tests.
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    // Each box gets a material of its own, so changing one box's colour leaves the others alone.
    // The reference is valid until the object is destroyed.
    MeshRenderer& Box(const char* name, Vector3 at, Color color = Color::white()) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = Assets::Of(world).Find<Mesh>("Cube");
        r.SetMaterial(Material::Create(name));
        r.sharedMaterial->color = color;
        return r;
    }
    World world;
    NullRenderBackend* null = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RendererTest, DrawsOnlyEnabledRenderersOnActiveObjectsOnSeenLayers) {
    MeshRenderer& shown = Box("Shown", {0, 0, 5});
    MeshRenderer& disabled = Box("Disabled", {0, 0, 5});
    MeshRenderer& inactive = Box("Inactive", {0, 0, 5});
    MeshRenderer& hidden = Box("OtherLayer", {0, 0, 5});
    MeshRenderer& gone = Box("Destroyed", {0, 0, 5});
    MeshRenderer& noMesh = Box("NoMesh", {0, 0, 5});
    disabled.SetEnabled(false);
    inactive.gameObject().SetActive(false);
    hidden.gameObject().SetLayer(5);
    // Layer n is bit n of the mask: clearing bit 5 gives 0xFFFFFFDF, which sees every layer but
    // the fifth bit's.
    camera->cullingMask = ~(1u << 5);
    noMesh.mesh = nullptr;
    // The object must be out of the picture by the very next frame; the reference is not used
    // after this.
    Destroy(&gone.gameObject());
    world.Frame(1.0 / 60.0);
    ASSERT_EQ(null->meshes.size(), 1u);
    EXPECT_EQ(null->meshes[0].color, shown.sharedMaterial->color);

    inactive.gameObject().SetActive(true);
    disabled.SetEnabled(true);
    world.Frame(1.0 / 60.0);
    // The shown box and the two switched back on make three. The hidden layer, the destroyed
    // object and the missing mesh still keep the other three out.
    EXPECT_EQ(null->meshes.size(), 3u);
}

TEST_F(RendererTest, TransparentItemsFollowTheOpaqueOnesFarToNear) {
    // An alpha of 0.5 makes an item transparent. The near glass is created first, so drawing in
    // creation order would fail the test.
    Box("Near glass", {0, 0, 3}, {1, 0, 0, 0.5f});
    Box("Wall", {0, 0, 20});
    Box("Far glass", {0, 0, 10}, {0, 1, 0, 0.5f});
    world.Frame(1.0 / 60.0);
    ASSERT_EQ(null->meshes.size(), 3u);
    // The wall is the farthest of the three, yet comes first because it is opaque.
    EXPECT_FALSE(null->meshes[0].transparent);
    EXPECT_TRUE(null->meshes[1].transparent);
    EXPECT_FLOAT_EQ(null->meshes[1].color.g, 1);  // the far one first
    EXPECT_FLOAT_EQ(null->meshes[2].color.r, 1);
}

TEST_F(RendererTest, OpaqueItemsGoFrontToBackInBatchesAndTheSkyAroundTheCameraLast) {
    Assets& assets = Assets::Of(world);
    GameObject& sky = world.CreateObject("Sky");  // enabled first, drawn last
    sky.transform().SetLocalScale({800, 800, 800});
    auto& skyRenderer = sky.AddComponent<MeshRenderer>();
    skyRenderer.mesh = assets.Find<Mesh>("SkySphere");
    // No colour is set, so the sky's red channel is 1 in the orders below.
    skyRenderer.SetMaterial(Material::Create("Sky", Shader::Find("Unlit/Texture")));
    Box("Far", {0, 0, 10}, {0.1f, 0, 0, 1});
    Box("Middle", {0, 0, 6}, {0.2f, 0, 0, 1});
    MeshRenderer& ball = Box("Near ball", {0.5f, 0, 4}, {0.3f, 0, 0, 1});
    ball.mesh = assets.Find<Mesh>("Sphere");
    MeshRenderer& painted = Box("Painted", {0, 0, 5}, {0.4f, 0, 0, 1});
    painted.sharedMaterial->mainTexture = Texture::Create("Paint", 2, 2);
    Box("Glass", {0, 0, 2}, {0.5f, 0, 0, 0.5f});

    // Reads the backend's latest frame at each call, so it has to be called after world.Frame.
    auto drawn = [&] {
        std::vector<float> order;  // the red channel names them
        for (const MeshDraw& d : null->meshes) order.push_back(d.color.r);
        return order;
    };
    world.Frame(1.0 / 60.0);
    // Ball; the painted box; the two plain boxes near to far, one batch; the sky.
    EXPECT_EQ(drawn(), (std::vector<float>{0.3f, 0.4f, 0.2f, 0.1f, 1, 0.5f}));
    // Six draws, five batches: ball, painted box, the two plain boxes together, sky and glass. The
    // painted box has the same mesh as the plain ones, but its texture keeps it apart.
    EXPECT_EQ(null->meshBatches, 5);

    // From outside the sky it is one more item, by its depth.
    camera->transform().SetPosition({0, 0, -1000});
    // The sky's centre is now 1000 away and the ball 1004, so the sky leads the opaque items. The
    // glass, at 1002, still goes last because it is transparent.
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(drawn(), (std::vector<float>{1, 0.3f, 0.4f, 0.2f, 0.1f, 0.5f}));
}

TEST_F(RendererTest, ProjectsWherePointsAndTapsAreOnTheScreen) {
    // The drawn picture and Camera's screen points (which taps use) agree.
    camera->transform().SetPosition({1, 2, -3});
    camera->transform().SetRotation(Quaternion::Euler(20, 35, 0));
    camera->fieldOfView = 50;
    MeshRenderer& box = Box("Box", {0, 0, 0});
    // Eight units along the camera's own forward keeps the box in view despite the turn. The
    // offset moves it off centre, where a mirrored or swapped axis would show.
    box.transform().SetPosition(camera->transform().position() + camera->transform().forward() * 8 +
                                Vector3(0.7f, -0.4f, 0));
    world.Frame(1.0 / 60.0);
    ASSERT_EQ(null->meshes.size(), 1u);
    for (Vector3 local :
         {Vector3(0, 0, 0), Vector3(0.5f, 0.5f, -0.5f), Vector3(-0.5f, 0.2f, 0.5f)}) {
        Vector3 world_ = box.transform().TransformPoint(local);
        // The matrix already holds the box's own transform, so it takes the local point, while the
        // camera below needs the world point.
        Vector3 ndc = null->meshes[0].mvp.MultiplyPoint(local);
        Vector3 screen = camera->WorldToScreenPoint(world_);
        // Maps -1..1 to pixels: 0 lands on 270 of 540 across and 480 of 960 up. Neither axis is
        // flipped, so screen y grows upwards like ndc y.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, screen.x, 0.01f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 960, screen.y, 0.01f);
        // Strictly between -1 and 1 in depth, so the point is not cut off by the near or far
        // plane.
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
}

TEST_F(RendererTest, LightsWithTheFirstLightOrTheDefault) {
    Box("Box", {0, 0, 5});
    // No Light exists yet, so this frame shows the default.
    world.Frame(1.0 / 60.0);
    EXPECT_LT(null->frame.lightDirection.y, -0.5f);  // the default falls from above
    EXPECT_LT(null->frame.lightDirection.z, 0);

    GameObject& sun = world.CreateObject("Sun");
    // A light shines along its forward: 90 degrees about x turns (0, 0, 1) into (0, -1, 0),
    // straight down.
    sun.transform().SetRotation(Quaternion::Euler(90, 0, 0));
    Light& light = sun.AddComponent<Light>();
    light.color = {1, 0.5f, 0.25f, 1};
    light.intensity = 2;
    light.ambient = {0.1f, 0.2f, 0.3f, 1};
    world.Frame(1.0 / 60.0);
    EXPECT_TRUE(null->frame.lightDirection == Vector3(0, -1, 0));
    // Intensity 2 doubles red, green and blue, from (1, 0.5, 0.25) to (2, 1, 0.5), but leaves
    // alpha at 1. The ambient colour is passed on without it.
    EXPECT_EQ(null->frame.lightColor, Color(2, 1, 0.5f, 1));
    EXPECT_EQ(null->frame.ambient, light.ambient);

    sun.SetActive(false);
    world.Frame(1.0 / 60.0);
    // A light on an inactive object counts as none, so the default white returns.
    EXPECT_EQ(null->frame.lightColor, Color::white());
}

TEST(RendererScreenList, IsDrawnAfterTheMeshesAndNoCameraMeansBlack) {
    World world;
    AddMediaModules(world);
    // Adds one plain quad to the world's screen list at the end of every frame.
    struct Painter final : EngineModule {
        void EndFrame(World& w) override {
            DrawList2D::Of(w).AddQuad(nullptr, {0, 0}, {10, 10}, {0, 0}, {1, 1}, Color::white());
        }
    };
    world.AddModule(std::make_unique<Painter>());  // painters go before the renderer
    auto backend = std::make_unique<NullRenderBackend>();
    NullRenderBackend* null = backend.get();
    world.AddModule(std::make_unique<Renderer>(std::move(backend)));
    world.Frame(1.0 / 60.0);
    // The second frame is what tests the emptying: a list that kept its contents would hold two
    // commands by now.
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(null->frames, 2);
    EXPECT_EQ(null->screenCommands, 1);  // emptied between frames
    EXPECT_TRUE(null->meshes.empty());
    EXPECT_EQ(null->frame.clearColor, Color::black());
}

TEST(DrawList2D, PlainColourJoinsTheBatchOfTheTextureBesideIt) {
    // The list is handed bare pointers, so these owners must live as long as it is read.
    auto a = Texture::Create("A", 1, 1), b = Texture::Create("B", 1, 1);
    DrawList2D list;
    // Labels on buttons, then a picture: plain, A, plain, A | B, plain | A.
    const Texture* const order[] = {nullptr, a.get(), nullptr, a.get(), b.get(), nullptr, a.get()};
    for (const Texture* t : order) list.AddQuad(t, {0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::white());
    ASSERT_EQ(list.commands.size(), 7u);
    const Texture* texture = nullptr;
    // BatchEnd returns the index just past the batch and puts the batch's texture in its second
    // argument. From 0, plain and A share a batch up to index 4, where B would need a second
    // texture.
    EXPECT_EQ(list.BatchEnd(0, texture), 4u);
    EXPECT_EQ(texture, a.get());
    // B takes the plain quad after it, then stops at the A in index 6.
    EXPECT_EQ(list.BatchEnd(4, texture), 6u);
    EXPECT_EQ(texture, b.get());
    EXPECT_EQ(list.BatchEnd(6, texture), 7u);
    // A command whose indices run past the list stops the batch before it.
    list.commands[5].indexCount = 600;
    // Command 5 now claims 600 indices, far more than seven quads hold, so the batch that reached
    // 6 before ends at 5 with B's quad alone.
    EXPECT_EQ(list.BatchEnd(4, texture), 5u);

    DrawList2D plain;
    plain.AddQuad(nullptr, {0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::white());
    EXPECT_EQ(plain.BatchEnd(0, texture), 1u);
    // The variable still held B from the call before; a batch of plain quads has to reset it to
    // null.
    EXPECT_EQ(texture, nullptr);
}

TEST(SkinnedMeshRenderer, IsAMeshRendererWithTheFlagAndLoadsByItsName) {
    World world;
    AddMediaModules(world);
    GameObject& o = world.CreateObject("Screen");
    auto& skinned = o.AddComponent<SkinnedMeshRenderer>();
    EXPECT_TRUE(skinned.skinned);
    // Looking up the base type finds the derived component, so code written for MeshRenderer
    // handles both.
    EXPECT_EQ(o.GetComponent<MeshRenderer>(), &skinned);
    EXPECT_EQ(skinned.Type().name, "SkinnedMeshRenderer");
    // The field must be reachable through the derived type, or a template could not set a material
    // on it.
    EXPECT_NE(skinned.Type().FindField("material"), nullptr);
    EXPECT_FALSE(o.AddComponent<MeshRenderer>().skinned);
}

TEST(MeshPrimitives, WindClockwiseSeenFromTheSideTheirNormalsFace) {
    World world;
    for (const char* name : {"Cube", "Sphere", "Capsule", "Plane", "Quad", "SkySphere"}) {
        SCOPED_TRACE(name);
        MeshRef m = Assets::Of(world).Find<Mesh>(name);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uv.size(), m->vertices.size());
        ASSERT_FALSE(m->triangles.empty());
        Vector3 centre = m->bounds().center();
        int outward = 0;
        // Three indices make one triangle; the bound stops before an incomplete group at the end.
        for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
            Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                    c = m->vertices[m->triangles[t + 2]];
            Vector3 n = m->normals[m->triangles[t]];
            // For a = (0, 0, 0), b = (0, 1, 0), c = (1, 0, 0) this gives (0, 0, -1): seen from the
            // -z side, with x to the right and y up, the corners run clockwise. A triangle without
            // area gives zero and fails the check as well.
            Vector3 cross = Vector3::Cross(b - a, c - a);
            EXPECT_GT(Vector3::Dot(cross, n), 0) << "triangle " << t / 3;
            // Counts the triangles whose normal points away from the middle of the mesh.
            if (Vector3::Dot(a - centre, n) > 0) ++outward;
        }
        int triangles = int(m->triangles.size() / 3);
        if (std::string(name) == "SkySphere") {
            EXPECT_EQ(outward, 0) << "a sky is seen from inside";
        } else if (std::string(name) != "Plane" && std::string(name) != "Quad") {
            // Plane and Quad are left out because they are flat: a - centre lies in the surface,
            // its product with the normal is zero, and the count would say nothing.
            EXPECT_EQ(outward, triangles);
        }
        for (Vector2 uv : m->uv) {
            EXPECT_GE(uv.x, 0);
            EXPECT_LE(uv.y, 1);
        }
    }
}

TEST(TextureVersion, MovesWithEveryChangeSoTheRendererUploadsAgain) {
    auto t = Texture::Create("T", 2, 2);
    uint64_t v = t->version;
    t->SetPixel(1, 1, Color::black());
    EXPECT_GT(t->version, v);
    v = t->version;
    t->SetPixel(5, 5, Color::black());  // outside: nothing changes
    // Pixel (5, 5) is outside the 2 × 2 texture. A write that changes nothing must not move the
    // version, or the texture would be uploaded for no reason.
    EXPECT_EQ(t->version, v);
    t->MarkChanged();
    EXPECT_GT(t->version, v);
    Texture copy = *t;
    // A copy must start without a GPU resource; otherwise two textures would refer to the same
    // one.
    EXPECT_EQ(copy.gpu.resource, nullptr);
}

}  // namespace
}  // namespace zapper
