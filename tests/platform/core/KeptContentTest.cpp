/*
 * Checks that content documents read ahead of time answer in place of the files on disk.
 * KeepContentDocuments reads a folder once; worlds created on that folder afterwards get the kept
 * copies until ForgetKeptContentDocuments drops them. The kept documents are shared by the whole
 * process and not owned by a world, so each test has to clear them at its end.
 */
#include "platform/core/KeptContent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ContentError.h"
#include "platform/core/World.h"
#include "platform/render/Assets.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

// A content folder of its own with a scene, a template and a material, and
// a scene that does not parse.
class KeptContentTest : public ::testing::Test {
  protected:
    // The folder's name depends only on the process, so tests in one run reuse the same path one
    // after another.
    KeptContentTest()
        : root_((fs::temp_directory_path() / ("zapper-kept-" + std::to_string(::getpid())))
                    .string()) {
        for (const char* folder : {"scenes", "templates", "materials"})
            fs::create_directories(fs::path(root_) / folder);
        Write("scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})");
        // The text ends where the value of "name" should begin, so parsing fails.
        Write("scenes/Broken.json", R"({"objects": [{"name": )");
        Write("templates/Box.json", R"({"name": "Box"})");
        Write("materials/Plain.json", R"({"name": "Plain"})");
    }
    ~KeptContentTest() override {
        // Otherwise the next test, which uses the same path, would read this one's documents.
        ForgetKeptContentDocuments();
        fs::remove_all(root_);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(fs::path(root_) / relative) << text;
    }
    std::string BrokenSceneError() {
        // A new world for each call, so no scene cached by an earlier one can answer.
        World world(root_);
        try {
            world.content().Scene("Broken");
        } catch (const ContentError& e) {
            return e.what();
        }
        // Reached when nothing was thrown; the caller's search for the file name then fails.
        return "";
    }

    std::string root_;
};

TEST_F(KeptContentTest, WorldsReadTheKeptDocumentsInsteadOfTheFiles) {
    // Has to come before the files are rewritten, since the test tells kept copies from fresh
    // reads by the changed names.
    KeepContentDocuments(root_);
    // What is on the disk now is not read again: the kept copies answer.
    Write("scenes/Good.json", R"({"objects": [{"name": "Changed"}]})");
    Write("templates/Box.json", R"({"name": "Changed"})");
    Write("materials/Plain.json", R"({"name": "Changed"})");
    World world(root_);
    EXPECT_EQ(world.content().Scene("Good")["objects"][0]["name"], "Keeper");
    EXPECT_EQ(world.content().Template("Box")["name"], "Box");
    const Json* material = Assets::Of(world).Document("materials/Plain.json");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ((*material)["name"], "Plain");
    EXPECT_TRUE(world.content().HasTemplate("Box"));
    EXPECT_FALSE(world.content().HasTemplate("Missing"));

    ForgetKeptContentDocuments();
    // With the kept copies dropped, a new world reads the disk and sees the rewritten template.
    World after(root_);
    EXPECT_EQ(after.content().Template("Box")["name"], "Changed");
}

TEST_F(KeptContentTest, AFileThatDoesNotParseIsReportedByItsReaderAsBefore) {
    const std::string unkept = BrokenSceneError();
    ASSERT_NE(unkept.find("Broken.json"), std::string::npos) << unkept;
    KeepContentDocuments(root_);
    // A document that does not parse is not kept, so the world goes to the file itself and its
    // reader raises the same error, word for word, as without keeping.
    EXPECT_EQ(KeptContentDocument(root_ + "/scenes/Broken.json"), nullptr);
    EXPECT_NE(KeptContentDocument(root_ + "/scenes/Good.json"), nullptr);
    EXPECT_EQ(BrokenSceneError(), unkept);
}

}  // namespace
}  // namespace zapper
