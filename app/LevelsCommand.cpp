#include "app/LevelsCommand.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/LevelRange.h"
#include "levels/LevelCheck.h"
#include "levels/LevelGenerator.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"

namespace zapper {

namespace {

int Usage(const std::string& why) {
    std::fprintf(stderr, "zapper levels: %s\n%s", why.c_str(), LevelsUsage());
    return kExitUsage;
}

// The static checks, then the scene built in a world of its own and run for
// a frame: anything the loader or a start step reports is a fault too.
std::vector<std::string> CheckLevel(const std::string& root, int level) {
    const std::string name = "Level " + std::to_string(level);
    std::vector<std::string> faults;
    CapturingLogSink log;
    World world(root);
    AddMediaModules(world);
    AddPhysicsAndInputModules(world);
    try {
        faults = levels::CheckLevelScene(name, world.content().Scene(name), world.content());
    } catch (const ContentError& e) {
        faults.push_back(name + ": " + e.what());
        return faults;
    }
    if (world.LoadFirstScene(name)) world.RunFrames(2);
    for (const LogEntry& e : log.Entries())
        if (e.level != LogLevel::Info) faults.push_back(name + ": " + e.message);
    return faults;
}

}  // namespace

const char* LevelsUsage() {
    return "usage: zapper levels check [FROM-TO] [--content-dir DIR]\n"
           "       zapper levels show N [--content-dir DIR]\n";
}

int RunLevelsCommand(const std::vector<std::string>& args) {
    std::string root = DefaultContentRoot();
    std::vector<std::string> rest;
    FlagSet flags;
    for (size_t i = 0; i < args.size(); ++i) {
        if (std::string twice = flags.Repeated(args[i]); !twice.empty()) return Usage(twice);
        if (args[i] == "--content-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return Usage("--content-dir needs a folder");
            root = args[++i];
        } else if (args[i].starts_with("--")) {
            return Usage("unknown option '" + args[i] + "'");
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.empty()) return Usage("say check or show");
    levels::InstallLevelGenerator();
    std::string error;
    if (rest[0] == "show") {
        if (rest.size() != 2) return Usage("show takes one level number");
        auto range = ParseLevelRange(rest[1], error);
        if (!range || range->from != range->to)
            return Usage(range ? "show takes one level" : error);
        Content content(root);
        try {
            std::printf("%s\n",
                        content.Scene("Level " + std::to_string(range->from)).dump(2).c_str());
        } catch (const ContentError& e) {
            std::fprintf(stderr, "zapper levels: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (rest[0] != "check") return Usage("unknown command '" + rest[0] + "'");
    if (rest.size() > 2) return Usage("check takes at most one range");
    LevelRange range{1, 216};
    if (rest.size() == 2) {
        auto parsed = ParseLevelRange(rest[1], error);
        if (!parsed) return Usage(error);
        range = *parsed;
    }
    int faulty = 0;
    for (int n = range.from; n <= range.to; ++n) {
        std::vector<std::string> faults = CheckLevel(root, n);
        for (const std::string& f : faults) std::printf("%s\n", f.c_str());
        faulty += !faults.empty();
    }
    std::printf("%d level%s checked, %d with faults\n", range.to - range.from + 1,
                range.to == range.from ? "" : "s", faulty);
    return faulty ? 1 : 0;
}

}  // namespace zapper
