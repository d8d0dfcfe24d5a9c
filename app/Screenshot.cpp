#include "app/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/EngineSetup.h"
#include "app/ExitStatus.h"
#include "app/FrontEnd.h"
#include "app/TouchScript.h"
#include "platform/core/World.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_SAVE_WARNINGS
#include <stb_image_write.h>

namespace zapper {

bool WritePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        error = "no picture to write";
        return false;
    }
    // The window's alpha is whatever blending left there; a picture is opaque.
    std::vector<unsigned char> opaque(rgba);
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
        error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

namespace {

// A picture of a level plays that level, and the level's auto-save would
// record it as the player's current one: without --data-dir the run keeps
// its saves in a folder of its own, so a screenshot never moves a player's
// progress.
struct ThrowawayDataDir {
    std::filesystem::path path;
    ThrowawayDataDir() {
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "zapper-screenshot-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ThrowawayDataDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

int RunScreenshot(const Options& given) {
    Options options = given;
    ThrowawayDataDir throwaway;
    if (!options.dataDir) {
        if (throwaway.path.empty()) {
            std::fprintf(stderr, "zapper: cannot make a folder for the screenshot's saves: %s\n",
                         std::strerror(errno));
            return kExitCannotStart;
        }
        options.dataDir = throwaway.path.string();
    }
    std::string error;
    const std::optional<DataFolderLock> lock = ClaimDataFolder(options, error);
    if (!lock) {
        std::fprintf(stderr, "zapper: cannot start: %s\n", error.c_str());
        return kExitCannotStart;
    }
    auto game = FrontEnd::Start(options, FrontEnd::Mode::Offscreen, error);
    if (!game) {
        std::fprintf(stderr, "zapper: cannot render the screenshot: %s\n", error.c_str());
        return kExitCannotStart;
    }
    // At least one frame, so there is a picture.
    int frames = options.frames > 0 ? options.frames : 1;
    TouchScript touches(options.touches);
    for (int i = 0; i < frames; ++i) {
        touches.QueueDue(i, game->world());
        game->Step(options.frameTime, i + 1 < frames);
    }
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    game->ReadPixels(width, height, rgba);
    if (!WritePng(*options.screenshot, width, height, rgba, error)) {
        std::fprintf(stderr, "zapper: %s\n", error.c_str());
        return kExitCannotStart;
    }
    std::printf("zapper: wrote %s (%dx%d, %d frames of \"%s\")\n", options.screenshot->c_str(),
                width, height, frames, options.scene.c_str());
    return kExitOk;
}

}  // namespace zapper
