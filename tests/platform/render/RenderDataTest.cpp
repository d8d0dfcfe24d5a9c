/*
 * Checks how shaders, meshes, materials and textures are found, made, copied and loaded. Assets
 * are looked up by name through Assets::Of(world), and pointers are compared to tell one shared
 * asset from a copy or a fresh one. The content tests write small picture and material files into
 * a temporary folder, add templates as parsed JSON and instantiate them, so that component fields
 * pull the files in. One of them reads the loaded values back and writes two materials out again;
 * the other reads the log message left by a failed load.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/modules/MediaModules.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Text3D.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

// Names must match whole and in the same case: "standard" and "Unlit" both miss, though each is
// close to a real name.
TEST(ShaderFind, KnowsExactlyTheTwoShaders) {
    struct Case {
        const char* name;
        bool found;
        bool lit;
    };
    for (Case c :
         {Case{"Standard", true, true}, Case{"Unlit/Texture", true, false},
          Case{"standard", false, false}, Case{"Unlit", false, false}, Case{"", false, false}}) {
        SCOPED_TRACE(c.name);
        const Shader* s = Shader::Find(c.name);
        ASSERT_EQ(s != nullptr, c.found);
        if (!s) continue;
        EXPECT_EQ(s->name(), c.name);
        EXPECT_EQ(s->lit(), c.lit);
        // A second lookup gives the same object, which lets other tests compare shaders by
        // address.
        EXPECT_EQ(Shader::Find(c.name), s);
    }
}

TEST(MeshPrimitives, HaveTheirSizes) {
    World world;
    struct Case {
        const char* name;
        // Full extent along each axis, not half: the capsule is 2 high and the plane has no
        // thickness.
        Vector3 size;
    };
    for (Case c : {Case{"Cube", {1, 1, 1}}, Case{"Sphere", {1, 1, 1}}, Case{"Capsule", {1, 2, 1}},
                   Case{"Plane", {10, 0, 10}}}) {
        SCOPED_TRACE(c.name);
        MeshRef m = Assets::Of(world).Find<Mesh>(c.name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name, c.name);
        Bounds b = m->bounds();
        EXPECT_NEAR(b.size().x, c.size.x, 1e-5f);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-5f);
        EXPECT_NEAR(b.size().z, c.size.z, 1e-5f);
        EXPECT_TRUE(b.center() == Vector3::zero());
        EXPECT_EQ(m->triangles.size() % 3, 0u);
        // An index equal to the vertex count is already one past the end, hence less-than.
        for (uint32_t i : m->triangles) EXPECT_LT(i, m->vertices.size());
    }
}

// A renderer's material() is its own copy; the named asset stays shared.
TEST(RendererMaterial, OwnCopyAndSharedAssetAreKeptApart) {
    World world;
    Assets& assets = Assets::Of(world);
    MaterialRef skin = Material::Create("Remote", Shader::Find("Standard"));
    assets.Add(skin);
    TextureRef face = Texture::Create("Face", 2, 2);
    TextureRef other = Texture::Create("Other", 2, 2);

    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    auto& ra = a.AddComponent<MeshRenderer>();
    auto& rb = b.AddComponent<SkinnedMeshRenderer>();
    // Assigning the field shares the asset without copying it, so both renderers start on the same
    // material.
    ra.sharedMaterial = skin;
    rb.sharedMaterial = skin;

    Material& own = ra.material();
    // Later calls must return the copy the first one made; a new copy each time would lose edits
    // made through an earlier reference.
    EXPECT_EQ(&ra.material(), &own);
    EXPECT_NE(&own, skin.get());
    EXPECT_EQ(own.name, "Remote (Instance)");
    own.SetTexture(face);
    own.shader = Shader::Find("Unlit/Texture");
    // The asset had no texture when it was copied, so anything but null here would be the copy's
    // edit leaking back.
    EXPECT_EQ(skin->mainTexture, nullptr);
    EXPECT_EQ(skin->shader, Shader::Find("Standard"));

    // Changing the asset reaches every renderer still drawing with it.
    skin->SetTexture(other);
    EXPECT_EQ(rb.sharedMaterial->mainTexture, other);
    // This renderer already has its copy, so the asset's change to Other does not reach it.
    EXPECT_EQ(ra.material().mainTexture, face);

    // A material set on a renderer is used as it is; asking for the
    // renderer's own material then copies it.
    ra.SetMaterial(skin);
    EXPECT_EQ(ra.sharedMaterial, skin);
    EXPECT_NE(&ra.material(), skin.get());
    // The new copy is taken from the asset as it is now, so it shows Other; Face went with the
    // earlier copy.
    EXPECT_EQ(ra.material().mainTexture, other);

    // A renderer that was given no material still returns one from material(), so callers get a
    // usable reference.
    auto& bare = world.CreateObject("C").AddComponent<MeshRenderer>();
    EXPECT_EQ(bare.material().shader, Shader::Find("Standard"));
}

// A generated texture is made again in each world: changes to it never
// outlive the world.
TEST(Assets, MakersServeEveryWorldWithAFreshAsset) {
    // The maker belongs to no single world. Being static, it is registered once per process even
    // when the test is repeated.
    static bool registered = Assets::RegisterMaker<Texture>(
        "TestFace", [] { return Texture::Create("", 4, 4, Color(1, 0, 0)); });
    ASSERT_TRUE(registered);
    {
        World first;
        TextureRef t = Assets::Of(first).Find<Texture>("TestFace");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name, "TestFace");
        // Within one world the maker's result is kept: the second lookup returns the same texture.
        EXPECT_EQ(Assets::Of(first).Find<Texture>("TestFace"), t);
        // Blue marks this world's texture. If the second world were handed the same object, its
        // pixel would read blue instead of red.
        t->SetPixel(0, 0, Color(0, 0, 1));
    }
    World second;
    TextureRef t = Assets::Of(second).Find<Texture>("TestFace");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 0));
    EXPECT_EQ(Assets::Of(second).Find<Texture>("NoSuchFace"), nullptr);
}

// Content under a folder of its own, removed afterwards.
class RenderContentTest : public ::testing::Test {
  protected:
    // The process id and the test name keep runs side by side out of each other's folder. root_
    // has to be declared before world, because members are initialised in that order and world is
    // built from its path.
    RenderContentTest()
        : root_(fs::temp_directory_path() /
                ("zapper-render-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          world(root_.string()) {
        for (const char* dir : {"scenes", "templates", "textures", "materials"})
            fs::create_directories(root_ / dir);
        AddMediaModules(world);
    }
    // This body runs before the members are destroyed, so the folder goes while world still
    // exists.
    ~RenderContentTest() override { fs::remove_all(root_); }

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it. A stream creates no folders: the target must be one the
    // constructor made.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    // Goes straight into the world's content, without a file. Adding a name again must replace the
    // earlier template, as the failure test reuses "T" for each case.
    void Template(const std::string& name, const std::string& text) {
        world.content().AddTemplate(name, Json::parse(text));
    }

    fs::path root_;
    World world;
};

TEST_F(RenderContentTest, RenderersLoadMeshesMaterialsAndTexturesByNameOrInline) {
    // 2 × 1 pixels: red, then blue; the text form.
    Write("textures/Face.ppm", "P3\n# a face\n2 1\n255\n255 0 0  0 0 255\n");
    Write("materials/Beam.json",
          R"({"shader": "Unlit/Texture", "texture": "Face", "color": [1, 0.5, 0]})");
    // Face is reached by two routes, through the material file Beam and through the inline
    // material on the child, so that sharing can be checked below.
    Template("Robot", R"({"name": "Robot", "components": [
        {"type": "MeshRenderer", "mesh": "Cube", "material": "Beam"},
        {"type": "Text3D", "text": "0/3", "color": [0, 1, 0], "size": 0.5}],
      "children": [{"name": "Monitor", "components": [
        {"type": "SkinnedMeshRenderer", "material": {"shader": "Standard", "texture": "Face"}}]}]})");

    GameObject* robot = world.Instantiate("Robot");
    ASSERT_NE(robot, nullptr);
    auto* body = robot->GetComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mesh->name, "Cube");
    MaterialRef beam = body->sharedMaterial;
    ASSERT_NE(beam, nullptr);
    // Loading through a component field and asking Assets directly must end at one object.
    EXPECT_EQ(beam, Assets::Of(world).Find<Material>("Beam"));
    EXPECT_EQ(beam->shader, Shader::Find("Unlit/Texture"));
    EXPECT_EQ(beam->color, Color(1, 0.5f, 0));
    ASSERT_NE(beam->mainTexture, nullptr);
    EXPECT_EQ(beam->mainTexture->width, 2);
    // Bytes of 0 to 255 become colour parts of 0 to 1, so 255 0 0 reads as Color(1, 0, 0).
    EXPECT_EQ(beam->mainTexture->GetPixel(0, 0), Color(1, 0, 0));
    EXPECT_EQ(beam->mainTexture->GetPixel(1, 0), Color(0, 0, 1));

    auto* screen = robot->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->sharedMaterial->shader, Shader::Find("Standard"));
    EXPECT_EQ(screen->sharedMaterial->mainTexture, beam->mainTexture);  // one texture asset

    auto* label = robot->GetComponent<Text3D>();
    EXPECT_EQ(label->text, "0/3");
    EXPECT_FLOAT_EQ(label->size, 0.5f);

    // Written back: the asset by name, an inline material inline.
    EXPECT_EQ(FieldCodec<MaterialRef>::Write(beam), Json("Beam"));
    // An inline material is written as an object, hence the key, while the texture inside it is
    // still written by name.
    EXPECT_EQ(FieldCodec<MaterialRef>::Write(screen->sharedMaterial)["texture"], Json("Face"));
}

TEST_F(RenderContentTest, MissingOrBrokenAssetsNameTheFileAndThePlace) {
    // The header promises 4 × 4 pixels of three bytes, 48 in all, but only two bytes follow.
    Write("textures/Broken.ppm", "P6\n4 4\n255\nxy");
    Write("materials/BadKey.json", R"({"shader": "Standard", "colour": [1, 1, 1]})");
    Write("materials/Huge.json", "{\"shader\": \"Standard\",\n \"color\": [1, 1e400, 1]}");
    struct Case {
        const char* what;
        const char* component;
        // Pieces that must all occur in the message, in whatever order.
        std::vector<std::string> mentions;
    };
    std::vector<Case> cases = {
        {"unknown material",
         R"({"type": "MeshRenderer", "material": "Nope"})",
         {"T.json", "object 'T'", "component 'MeshRenderer'", "field 'material'",
          "unknown material 'Nope'", "materials/Nope.json"}},
        {"unknown texture inline",
         R"({"type": "MeshRenderer", "material": {"texture": "Gone"}})",
         {"T.json", "field 'material.texture'", "unknown texture 'Gone'", "textures/Gone.ppm"}},
        {"unknown shader",
         R"({"type": "MeshRenderer", "material": {"shader": "Toon"}})",
         {"field 'material.shader'", "unknown shader \"Toon\""}},
        {"unknown mesh",
         R"({"type": "MeshRenderer", "mesh": "Teapot"})",
         {"field 'mesh'", "unknown mesh 'Teapot'"}},
        {"broken picture",
         R"({"type": "MeshRenderer", "material": {"texture": "Broken"}})",
         {"textures/Broken.ppm", "cut short"}},
        {"bad key in a material file",
         R"({"type": "MeshRenderer", "material": "BadKey"})",
         {"materials/BadKey.json", "field 'colour'", "unknown material key"}},
        {"a number too large for a double in a material file",
         R"({"type": "MeshRenderer", "material": "Huge"})",
         {"materials/Huge.json:2:", "field 'color[1]'", "too large for a double"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Template("T", std::string(R"({"name": "T", "components": [)") + c.component + "]}");
        // A new sink for each case, so the count below covers this case's messages alone.
        CapturingLogSink log;
        EXPECT_EQ(world.Instantiate("T"), nullptr);
        // One fault gives one message, not a chain of follow-ups. The assert also guards the
        // access to entry 0.
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string& message = log.Entries()[0].message;
        for (const std::string& part : c.mentions)
            EXPECT_NE(message.find(part), std::string::npos)
                << part << " missing from: " << message;
    }
}

}  // namespace
}  // namespace zapper
