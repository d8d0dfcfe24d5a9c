#include "app/Headless.h"

#include <cinttypes>
#include <cstdio>

#include "app/EngineSetup.h"
#include "app/ExitStatus.h"
#include "app/TouchScript.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Screen.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/Analytics.h"

namespace zapper {

int RunHeadless(const Options& options) {
    struct SinkGuard {
        int id;
        ~SinkGuard() { Log::RemoveSink(id); }
    } guard{AddStdoutLogSink()};

    std::string claimError;
    const std::optional<DataFolderLock> lock = ClaimDataFolder(options, claimError);
    if (!lock) {
        std::fprintf(stderr, "zapper: cannot start: %s\n", claimError.c_str());
        return kExitCannotStart;
    }
    Random::InitState(options.seed);
    World world(options.contentDir ? *options.contentDir : DefaultContentRoot());
    if (!ConfigureEngine(world, options)) return kExitCannotStart;
    // Nobody sees this screen: the interface builds no triangles and the
    // font's atlas is never made.
    DrawList2D::Of(world).wanted = false;

    if (std::string error; !StartFirstScene(world, options, error)) {
        std::fprintf(stderr, "zapper: cannot start: %s\n", error.c_str());
        return kExitCannotStart;
    }
    // The screen a scripted finger touches; the world plays the same at
    // any size.
    Screen::SetSurface(options.width, options.height);
    TouchScript touches(options.touches);
    for (int i = 0; i < options.frames; ++i) {
        touches.QueueDue(i, world);
        world.Frame(options.frameTime);
    }
    if (options.stateHash) std::printf("state-hash %016" PRIx64 "\n", HashWorldState(world));
    // The analytics writer's last events go in while the data folder is
    // still ours, and what cannot be written is said.
    Analytics::Close();
    return kExitOk;
}

}  // namespace zapper
