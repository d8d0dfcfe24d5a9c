#include "app/SimCommand.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <tuple>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/LevelRange.h"
#include "app/SimReport.h"
#include "bot/LevelRun.h"
#include "levels/LevelRules.h"
#include "platform/core/Content.h"
#include "platform/core/ContentError.h"
#include "platform/core/KeptContent.h"
#include "platform/core/Log.h"
#include "platform/save/SaveWriter.h"
#include "platform/services/Analytics.h"
#include "platform/services/NullAnalyticsService.h"

namespace zapper {

namespace fs = std::filesystem;

namespace {

// The most runs one request may ask for: 216 levels x 10 seeds x 3 skills is
// 6,480; this leaves room for much more and keeps the run table small.
constexpr size_t kMaxRuns = 200000;

struct SimOptions {
    LevelRange levels{1, 216};
    int seeds = 1;
    int jobs = 1;
    double maxSeconds = 300;
    std::string report = "sim-report";
    std::optional<std::string> dataDir;
    std::string contentRoot;
    bool policy = true;
    std::vector<std::string> skills = {"expert"};
};

const char* const kUsage =
    "usage: zapper sim --levels FROM-TO [--seeds K] [--skill NAME[,NAME...]] [--jobs N]\n"
    "                  [--max-seconds S] [--report DIR] [--data-dir DIR] [--content-dir DIR]\n"
    "                  [--no-policy]\n"
    "  --levels FROM-TO  the levels to play (or one level N)\n"
    "  --seeds K         runs of each level with each skill, seeds 1 to K (default 1)\n"
    "  --skill NAMES     novice, casual, expert (default) or any skill of\n"
    "                    content/bot/skills.json; several, comma-separated\n"
    "  --jobs N          runs at once, one process each (default: the cores)\n"
    "  --max-seconds S   simulated seconds before a run counts as lost (default 300)\n"
    "  --report DIR      runs.csv, plot.svg and summary.txt (default sim-report); the\n"
    "                    folder is replaced whole when the simulation ends\n"
    "  --data-dir DIR    keep each run's data folder there (default: a temporary one)\n"
    "  --content-dir DIR the game's content (default: the installed content)\n"
    "  --no-policy       the bot presses Play and then keeps its hands still\n"
    "Exit status: 0 all levels won at least once, 1 some never won, 2 bad request,\n"
    "130 or 143 interrupted (the report then holds the runs that ended, marked partial).\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "zapper sim: %s\n%s", why.c_str(), SimUsage());
    return kExitUsage;
}

// The result of one run, as the worker hands it to the parent: one line of
// tab-separated fields.
std::string Encode(const RunResult& r) {
    std::ostringstream out;
    out << r.won << '\t' << r.seconds << '\t' << r.rooms << '\t' << r.roomsCleared << '\t'
        << r.stateHash;
    for (int t : r.taps) out << '\t' << t;
    for (int t : r.spent) out << '\t' << t;
    for (int t : r.roomsHelped) out << '\t' << t;
    for (int k : r.robots) out << '\t' << k;
    out << '\t' << r.cause << '\n';
    return out.str();
}

bool Decode(const std::string& line, RunResult& r) {
    std::istringstream in(line);
    in >> r.won >> r.seconds >> r.rooms >> r.roomsCleared >> r.stateHash;
    for (int& t : r.taps) in >> t;
    for (int& t : r.spent) in >> t;
    for (int& t : r.roomsHelped) in >> t;
    for (int& k : r.robots) in >> k;
    in.get();
    std::getline(in, r.cause);
    return bool(in) || in.eof();
}

// In the worker process: play, write the result file, leave without running
// the parent's exit handlers.
[[noreturn]] void Worker(const SimOptions& o, const SimRun& run, const fs::path& dir) {
    Log::AddSink([](const LogEntry&) {});  // the game's log stays out of the terminal
    RunSetup setup;
    setup.level = run.level;
    setup.seed = run.seed;
    setup.maxSeconds = o.maxSeconds;
    setup.dataDir = dir;
    // Nobody keeps a run's saves: a crash of the machine may lose them.
    setup.syncWrites = false;
    setup.contentRoot = o.contentRoot;
    setup.policy = o.policy;
    setup.skillName = run.skill;
    if (!o.dataDir) {
        // Nobody opens a throwaway folder's analytics store: its events are
        // dropped instead of written to a database, and the store's check
        // is taken as passed instead of opening it on a thread of its own.
        Analytics::SetService(std::make_unique<NullAnalyticsService>());
        Analytics::SetCheckOverride(DependencyStatus::Available);
    }
    RunResult r;
    // Left standing when the process ends: taking the world apart object by
    // object writes nothing (its teardown calls no game code), and the end of
    // the process frees it whole.
    std::unique_ptr<LevelRun> level;
    try {
        level = std::make_unique<LevelRun>(setup);
        while (level->Frame()) {
        }
        r = level->Finish();
    } catch (const std::exception& e) {
        r.cause = std::string("error: ") + e.what();
    }
    // The saves still on their way go in, as the world's teardown would have
    // waited for them: a kept data folder holds them whole.
    if (SaveWriter* saves = SaveWriter::OfCurrentWorldIfAny()) saves->Flush();
    std::ofstream(dir / "result.txt") << Encode(r);
    Analytics::Close();  // _exit skips the destructor that would write the last events
    std::fflush(nullptr);
    _exit(0);
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) out.push_back(part);
    if (!text.empty() && text.back() == ',') out.emplace_back();
    return out;
}

// The names of our own report files: a folder holding anything else is not
// an earlier report, and is never replaced.
bool IsReportFile(const fs::path& name) {
    return name == "runs.csv" || name == "plot.svg" || name == "summary.txt";
}

// A fresh folder next to `near`, named after it; empty on failure.
fs::path MakeSibling(const fs::path& near, const char* what) {
    const fs::path parent = near.parent_path().empty() ? fs::path(".") : near.parent_path();
    std::string tmpl =
        (parent / (std::string(".") + near.filename().string() + "." + what + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// Signals the simulation answers by stopping: they stay blocked in the
// parent and are taken with sigtimedwait, so none arrives between a check and
// a wait.
sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGCHLD);
    return set;
}

void NoteChild(int) {}

}  // namespace

const char* SimUsage() {
    return kUsage;
}

const char* SimValueFlags() {
    return "--levels --seeds --skill --jobs --max-seconds --report --data-dir --content-dir";
}

int RunSimCommand(const std::vector<std::string>& args) {
    SimOptions o;
    o.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    o.contentRoot = DefaultContentRoot();
    bool haveLevels = false;
    FlagSet flags;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (std::string twice = flags.Repeated(a); !twice.empty()) return Usage(twice);
        std::string v;
        auto value = [&]() {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string error;
        if (a == "--levels") {
            if (!value()) return Usage("--levels needs a range such as 1-216");
            auto r = ParseLevelRange(v, error);
            if (!r) return Usage("--levels: " + error);
            o.levels = *r;
            haveLevels = true;
        } else if (a == "--seeds") {
            if (!value() || !ParseNumber(v, o.seeds) || o.seeds < 1 || o.seeds > 10000)
                return Usage("--seeds needs a whole number from 1 to 10000, got '" + v + "'");
        } else if (a == "--skill") {
            if (!value() || v.empty()) return Usage("--skill needs a skill such as casual");
            o.skills = SplitCommas(v);
            for (const std::string& s : o.skills)
                if (s.empty()) return Usage("--skill: an empty name in '" + v + "'");
        } else if (a == "--jobs") {
            if (!value() || !ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > 256)
                return Usage("--jobs needs a whole number from 1 to 256, got '" + v + "'");
        } else if (a == "--max-seconds") {
            if (!value() || !ParseNumber(v, o.maxSeconds) || !(o.maxSeconds > 0) ||
                o.maxSeconds > 36000)
                return Usage("--max-seconds needs seconds above 0 and at most 36000, got '" + v +
                             "'");
        } else if (a == "--report") {
            if (!value() || v.empty()) return Usage("--report needs a folder");
            o.report = v;
        } else if (a == "--data-dir") {
            if (!value() || v.empty()) return Usage("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--content-dir") {
            if (!value() || v.empty()) return Usage("--content-dir needs a folder");
            o.contentRoot = v;
        } else if (a == "--no-policy") {
            o.policy = false;
        } else {
            return Usage("unknown option '" + a + "'");
        }
    }
    if (!haveLevels) return Usage("say which levels with --levels FROM-TO");
    const uint64_t levelCount = uint64_t(o.levels.to - o.levels.from + 1);
    const uint64_t asked = levelCount * uint64_t(o.seeds) * o.skills.size();
    if (asked > kMaxRuns)
        return Usage(std::to_string(asked) + " runs asked (" + std::to_string(levelCount) +
                     " levels x " + std::to_string(o.seeds) + " seeds x " +
                     std::to_string(o.skills.size()) + " skills); one request plays at most " +
                     std::to_string(kMaxRuns));

    std::vector<bool> boss(size_t(o.levels.to) + 1, false);
    try {
        const levels::LevelRules& rules = levels::RulesUnder(o.contentRoot);
        for (int n = o.levels.from; n <= o.levels.to; ++n) boss[size_t(n)] = rules.IsBossLevel(n);
        for (const std::string& s : o.skills) SkillNamed(o.contentRoot, s);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "zapper sim: %s\n", e.what());
        return 2;
    }
    // Parsed here once, the documents reach every run through the fork
    // instead of each run parsing them again.
    KeepContentDocuments(o.contentRoot);

    // The report is written in a folder of its own next to the report folder
    // and takes its place at the end: an earlier report is replaced whole or
    // not at all. A folder holding other files is never replaced.
    const fs::path report = fs::path(o.report);
    std::error_code ec;
    if (fs::exists(report, ec)) {
        if (!fs::is_directory(report, ec)) {
            std::fprintf(stderr, "zapper sim: cannot write the report folder %s: it is a file\n",
                         o.report.c_str());
            return 2;
        }
        for (const fs::directory_entry& e : fs::directory_iterator(report, ec))
            if (!IsReportFile(e.path().filename())) {
                std::fprintf(stderr,
                             "zapper sim: the report folder %s holds %s, which is no part of a "
                             "report; give an empty folder or an earlier report's\n",
                             o.report.c_str(), e.path().filename().c_str());
                return 2;
            }
    } else {
        fs::create_directories(report.parent_path().empty() ? "." : report.parent_path(), ec);
    }
    const fs::path staging = MakeSibling(report, "partial");
    std::ofstream csv;
    if (!staging.empty()) csv.open(staging / "runs.csv");
    if (staging.empty() || !csv) {
        std::fprintf(stderr, "zapper sim: cannot write the report folder %s%s%s\n",
                     o.report.c_str(), errno ? ": " : "", errno ? std::strerror(errno) : "");
        if (!staging.empty()) fs::remove_all(staging, ec);
        return 2;
    }
    WriteRunsCsvHeader(csv);
    csv.flush();

    fs::path dataRoot;
    bool ownDataRoot = false;
    if (o.dataDir) {
        dataRoot = *o.dataDir;
    } else {
        std::string tmpl = (fs::temp_directory_path() / "zapper-sim-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "zapper sim: cannot make a temporary data folder\n");
            fs::remove_all(staging, ec);
            return 2;
        }
        dataRoot = tmpl;
        ownDataRoot = true;
    }
    fs::create_directories(dataRoot, ec);
    if (ec) {
        std::fprintf(stderr, "zapper sim: cannot make the data folder %s: %s\n", dataRoot.c_str(),
                     ec.message().c_str());
        fs::remove_all(staging, ec);
        return 2;
    }

    std::vector<SimRun> runs;
    runs.reserve(size_t(asked));
    for (int n = o.levels.from; n <= o.levels.to; ++n)
        for (const std::string& skill : o.skills)
            for (int s = 1; s <= o.seeds; ++s) runs.push_back(SimRun{n, uint64_t(s), skill, {}, 0});
    auto dirOf = [&](const SimRun& r) {
        return dataRoot / (std::string("level-") + std::to_string(r.level) + "-" + r.skill +
                           "-seed-" + std::to_string(r.seed));
    };

    // Ctrl-C or a kill: stop starting runs, end the running ones, keep the
    // rows of those that ended.
    const sigset_t stops = StopSignals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &stops, &before);
    struct sigaction child {};
    child.sa_handler = NoteChild;
    sigemptyset(&child.sa_mask);
    struct sigaction oldChild {};
    sigaction(SIGCHLD, &child, &oldChild);

    const bool tty = isatty(STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();
    std::map<pid_t, size_t> running;
    std::vector<SimRun> finished;
    finished.reserve(runs.size());
    size_t next = 0;
    int wins = 0, stopSignal = 0;
    std::fflush(nullptr);
    bool forkFailed = false;
    while ((next < runs.size() || !running.empty()) && !stopSignal) {
        while (running.size() < size_t(o.jobs) && next < runs.size() && !forkFailed) {
            const fs::path dir = dirOf(runs[next]);
            fs::remove_all(dir, ec);
            fs::create_directories(dir, ec);
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("zapper sim: fork");
                forkFailed = true;
                break;
            }
            if (pid == 0) {
                sigaction(SIGCHLD, &oldChild, nullptr);
                sigprocmask(SIG_SETMASK, &before, nullptr);
                Worker(o, runs[next], dir);
            }
            running[pid] = next++;
        }
        if (forkFailed && running.empty()) break;
        timespec tick{1, 0};
        const int sig = sigtimedwait(&stops, nullptr, &tick);
        if (sig == SIGINT || sig == SIGTERM) {
            stopSignal = sig;
            break;
        }
        for (;;) {
            int status = 0;
            rusage usage{};
            const pid_t pid = wait4(-1, &status, WNOHANG, &usage);
            if (pid <= 0) break;
            auto it = running.find(pid);
            if (it == running.end()) continue;
            SimRun run = runs[it->second];
            running.erase(it);
            run.peakKiB = usage.ru_maxrss;
            std::ifstream in(dirOf(run) / "result.txt");
            std::string line;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::getline(in, line) ||
                !Decode(line, run.result)) {
                run.result = RunResult{};
                run.result.cause = WIFSIGNALED(status) ? "the run crashed (signal " +
                                                             std::to_string(WTERMSIG(status)) + ")"
                                                       : "the run left no result";
            }
            in.close();
            wins += run.result.won;
            if (!o.dataDir) fs::remove_all(dirOf(run), ec);
            WriteRunsCsvRow(csv, run);
            csv.flush();
            finished.push_back(std::move(run));
            const SimRun& r = finished.back();
            const size_t done = finished.size();
            if (tty || done == runs.size() || done % 50 == 0)
                std::fprintf(stderr,
                             "%ssim: %zu/%zu runs, won %d, lost %zu; level %d %s seed %llu %s in "
                             "%.1f s%s",
                             tty ? "\r\033[K" : "", done, runs.size(), wins, done - size_t(wins),
                             r.level, r.skill.c_str(), (unsigned long long)r.seed,
                             r.result.won ? "won" : "lost", r.result.seconds, tty ? "" : "\n");
        }
    }
    // Runs cut short by an interrupt leave no row: their workers are ended
    // and their folders go.
    for (const auto& [pid, index] : running) kill(pid, SIGTERM);
    for (const auto& [pid, index] : running) {
        int status = 0;
        waitpid(pid, &status, 0);
        fs::remove_all(dirOf(runs[index]), ec);
    }
    sigaction(SIGCHLD, &oldChild, nullptr);
    if (tty) std::fputc('\n', stderr);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ownDataRoot) fs::remove_all(dataRoot, ec);

    std::string partial;
    if (stopSignal || finished.size() < runs.size())
        partial = std::string(stopSignal == SIGINT    ? "interrupted (SIGINT)"
                              : stopSignal == SIGTERM ? "stopped (SIGTERM)"
                                                      : "a worker could not be started") +
                  " after " + std::to_string(finished.size()) + " of " +
                  std::to_string(runs.size()) + " runs";
    // The rows in the order of the request, whatever order the runs ended in.
    auto skillIndex = [&](const SimRun& r) {
        return std::find(o.skills.begin(), o.skills.end(), r.skill) - o.skills.begin();
    };
    std::sort(finished.begin(), finished.end(), [&](const SimRun& a, const SimRun& b) {
        return std::make_tuple(a.level, skillIndex(a), a.seed) <
               std::make_tuple(b.level, skillIndex(b), b.seed);
    });
    std::ofstream svg(staging / "plot.svg");
    WritePlotSvg(svg, finished, boss, partial);
    std::ostringstream summary;
    const int never = WriteSummary(summary, finished, boss, partial);
    double simulated = 0;
    long peak = 0;
    for (const SimRun& r : finished) {
        simulated += r.result.seconds;
        peak = std::max(peak, r.peakKiB);
    }
    summary << "Wall time: " << wall << " s for " << finished.size() << " runs on " << o.jobs
            << " worker processes (" << simulated / std::max(wall, 1e-9)
            << " simulated seconds a wall second in all); peak resident memory of a run "
            << peak / 1024.0 << " MiB.\n";
    std::ofstream(staging / "summary.txt") << summary.str();
    csv.close();
    svg.close();
    bool written = csv && svg;
    // Into place: the earlier report aside, the new one in, the earlier one gone.
    fs::path aside;
    if (written && fs::exists(report, ec)) {
        // An empty folder of its own to rename over (rename takes an empty one).
        aside = MakeSibling(report, "old");
        if (!aside.empty()) fs::rename(report, aside, ec);
        written = !aside.empty() && !ec;
    }
    if (written) {
        fs::rename(staging, report, ec);
        written = !ec;
        if (!written && !aside.empty()) fs::rename(aside, report, ec);
    }
    if (!written) {
        std::fprintf(stderr, "zapper sim: writing the report in %s failed; the runs are in %s\n",
                     o.report.c_str(), staging.c_str());
        sigprocmask(SIG_SETMASK, &before, nullptr);
        return 2;
    }
    if (!aside.empty()) fs::remove_all(aside, ec);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    std::fputs(summary.str().c_str(), stdout);
    std::printf("Report: %s (runs.csv, plot.svg, summary.txt)%s\n", o.report.c_str(),
                partial.empty() ? "" : ", partial");
    if (stopSignal) return 128 + stopSignal;
    if (!partial.empty()) return 2;
    return never ? 1 : 0;
}

}  // namespace zapper
