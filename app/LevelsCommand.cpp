/*
 * Checks ranges of numbered level scenes for faults and prints single scenes as indented text,
 * from the command line. RunLevelsCommand parses the words, installs the level generator and then
 * loops over the range. Each level first goes through CheckLevel in this process; if that finds
 * nothing and runs were asked for, PlayLevelOnce forks one child per seed and gathers the outcomes
 * through pipes and exit statuses. Faults travel as lines of text, an empty list meaning the level
 * passed, and the exit status is 1 when a level had faults.
 */
#include "app/LevelsCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/LevelRange.h"
#include "bot/LevelRun.h"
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
    // Declared ahead of the world, so it is in place while the world is built and outlives it.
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

// The expert plays the level with seeds 1 to `seeds`, each run in a process
// of its own and a data folder of its own; a fault when it wins none.
std::vector<std::string> PlayLevelOnce(const std::string& root, int level, int seeds) {
    namespace fs = std::filesystem;
    struct Child {
        pid_t pid;
        int out;
        fs::path dir;
    };
    std::vector<Child> children;
    // A forked child starts with a copy of any unflushed stdio text and could print it a second
    // time.
    std::fflush(nullptr);
    for (int seed = 1; seed <= seeds; ++seed) {
        std::string tmpl = (fs::temp_directory_path() / "zapper-check-XXXXXX").string();
        int fds[2];
        // mkdtemp fills in the X's in place, so tmpl names the new folder from here on. On failure
        // no more runs start, and those already going are still collected below.
        if (!mkdtemp(tmpl.data()) || pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            std::error_code ec;
            fs::remove_all(tmpl, ec);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            Log::AddSink([](const LogEntry&) {});
            RunSetup setup;
            setup.level = level;
            setup.seed = uint64_t(seed);
            setup.dataDir = tmpl;
            setup.contentRoot = root;
            setup.syncWrites = false;  // the run's folder goes right after
            RunResult r;
            try {
                r = PlayLevel(setup);
            } catch (const std::exception& e) {
                r.cause = std::string("error: ") + e.what();
            }
            // The pipe carries the reason for a loss and the exit status says whether the run was
            // won: 0 for a win, 1 for a loss.
            const std::string cause = r.won ? "" : r.cause;
            if (write(fds[1], cause.data(), cause.size()) < 0) _exit(3);
            // _exit skips the exit handlers and static destructors inherited from the parent,
            // which are the parent's to run.
            _exit(r.won ? 0 : 1);
        }
        // The read loop below sees end of file once no process holds the write end, so the parent
        // drops its copy before the next fork could pass it on.
        close(fds[1]);
        children.push_back({pid, fds[0], tmpl});
    }
    bool won = false;
    std::map<std::string, int> causes;
    for (Child& c : children) {
        std::string cause;
        char buf[256];
        // Read to the end before waiting: a child blocked on a full pipe would not exit, and
        // waitpid would not return.
        for (ssize_t n; (n = read(c.out, buf, sizeof buf)) > 0;) cause.append(buf, size_t(n));
        close(c.out);
        int status = 0;
        waitpid(c.pid, &status, 0);
        std::error_code ec;
        fs::remove_all(c.dir, ec);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            won = true;
        else
            ++causes[cause.empty() ? "the run crashed" : cause];
    }
    // One win is enough to pass the level, whatever the other seeds did; the tally is then
    // dropped.
    if (won || children.empty()) return {};
    // Equal causes are counted together: two runs ending in A and one in B give "A (2); B (1)".
    std::string list;
    for (const auto& [cause, count] : causes)
        list += (list.empty() ? "" : "; ") + cause + " (" + std::to_string(count) + ")";
    return {"Level " + std::to_string(level) + ": the expert bot never won it in " +
            std::to_string(children.size()) + " runs: " + list};
}

}  // namespace

const char* LevelsUsage() {
    return "usage: zapper levels check [FROM-TO] [--play K] [--content-dir DIR]\n"
           "         --play K: the expert bot also plays each level with seeds 1 to K\n"
           "         (one process a run, K at once); a level it never wins is a fault\n"
           "       zapper levels show N [--content-dir DIR]\n";
}

int RunLevelsCommand(const std::vector<std::string>& args) {
    std::string root = DefaultContentRoot();
    std::vector<std::string> rest;
    int play = 0;
    FlagSet flags;
    for (size_t i = 0; i < args.size(); ++i) {
        if (std::string twice = flags.Repeated(args[i]); !twice.empty()) return Usage(twice);
        if (args[i] == "--play") {
            if (i + 1 >= args.size() || !ParseNumber(args[i + 1], play) || play < 1 || play > 64)
                return Usage("--play needs a number of runs from 1 to 64");
            // Steps over the value, so the loop does not take it for a command or a range.
            ++i;
        } else if (args[i] == "--content-dir") {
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
        // The bot plays when the checks found nothing, so the list it replaces is empty.
        if (faults.empty() && play > 0) faults = PlayLevelOnce(root, n, play);
        for (const std::string& f : faults) std::printf("%s\n", f.c_str());
        // Counts levels and not faults: a range 5-7 where level 6 alone has two prints "3 levels
        // checked, 1 with faults".
        faulty += !faults.empty();
    }
    std::printf("%d level%s checked, %d with faults\n", range.to - range.from + 1,
                range.to == range.from ? "" : "s", faulty);
    return faulty ? 1 : 0;
}

}  // namespace zapper
