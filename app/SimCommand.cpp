#include "app/SimCommand.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/LevelRange.h"
#include "app/SimReport.h"
#include "bot/LevelRun.h"
#include "levels/LevelRules.h"
#include "platform/core/Content.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"

namespace zapper {

namespace fs = std::filesystem;

namespace {

struct SimOptions {
    LevelRange levels{1, 216};
    int seeds = 1;
    int jobs = 1;
    double maxSeconds = 300;
    std::string report = "sim-report";
    std::optional<std::string> dataDir;
    std::string contentRoot;
    bool policy = true;
};

int Usage(const std::string& why) {
    std::fprintf(stderr, "zapper sim: %s\n%s", why.c_str(), SimUsage());
    return kExitUsage;
}

// The result of one run, as the worker hands it to the parent: one line of
// tab-separated fields.
std::string Encode(const RunResult& r) {
    std::ostringstream out;
    out << r.won << '\t' << r.seconds << '\t' << r.rooms << '\t' << r.roomsCleared;
    for (int t : r.taps) out << '\t' << t;
    for (int k : r.robots) out << '\t' << k;
    out << '\t' << r.cause << '\n';
    return out.str();
}

bool Decode(const std::string& line, RunResult& r) {
    std::istringstream in(line);
    in >> r.won >> r.seconds >> r.rooms >> r.roomsCleared;
    for (int& t : r.taps) in >> t;
    for (int& k : r.robots) in >> k;
    in.get();
    std::getline(in, r.cause);
    return bool(in) || in.eof();
}

// In the worker process: play, write the result file, leave without running
// the parent's exit handlers.
[[noreturn]] void Worker(const SimOptions& o, int level, uint64_t seed, const fs::path& dir) {
    Log::AddSink([](const LogEntry&) {});  // the game's log stays out of the terminal
    RunSetup setup;
    setup.level = level;
    setup.seed = seed;
    setup.maxSeconds = o.maxSeconds;
    setup.dataDir = dir;
    // Nobody keeps a run's saves: a crash of the machine may lose them.
    setup.syncWrites = false;
    setup.contentRoot = o.contentRoot;
    setup.policy = o.policy;
    RunResult r;
    try {
        r = PlayLevel(setup);
    } catch (const std::exception& e) {
        r.cause = std::string("error: ") + e.what();
    }
    std::ofstream(dir / "result.txt") << Encode(r);
    Analytics::Close();  // _exit skips the destructor that would write the last events
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace

const char* SimUsage() {
    return "usage: zapper sim --levels FROM-TO [--seeds K] [--jobs N] [--max-seconds S]\n"
           "                  [--report DIR] [--data-dir DIR] [--content-dir DIR] [--no-policy]\n";
}

const char* SimValueFlags() {
    return "--levels --seeds --jobs --max-seconds --report --data-dir --content-dir";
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

    // The report folder must take files before any run starts.
    std::error_code ec;
    fs::create_directories(o.report, ec);
    const fs::path csvPath = fs::path(o.report) / "runs.csv";
    {
        std::ofstream probe(csvPath);
        if (ec || !probe) {
            std::fprintf(stderr, "zapper sim: cannot write the report folder %s%s%s\n",
                         o.report.c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
            return 2;
        }
    }
    std::vector<bool> boss(size_t(o.levels.to) + 1, false);
    try {
        const levels::LevelRules& rules = levels::RulesUnder(o.contentRoot);
        for (int n = o.levels.from; n <= o.levels.to; ++n) boss[size_t(n)] = rules.IsBossLevel(n);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "zapper sim: %s\n", e.what());
        return 2;
    }

    fs::path dataRoot;
    bool ownDataRoot = false;
    if (o.dataDir) {
        dataRoot = *o.dataDir;
    } else {
        std::string tmpl = (fs::temp_directory_path() / "zapper-sim-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "zapper sim: cannot make a temporary data folder\n");
            return 2;
        }
        dataRoot = tmpl;
        ownDataRoot = true;
    }
    fs::create_directories(dataRoot, ec);
    if (ec) {
        std::fprintf(stderr, "zapper sim: cannot make the data folder %s: %s\n", dataRoot.c_str(),
                     ec.message().c_str());
        return 2;
    }

    std::vector<SimRun> runs;
    for (int n = o.levels.from; n <= o.levels.to; ++n)
        for (int s = 1; s <= o.seeds; ++s) runs.push_back(SimRun{n, uint64_t(s), {}, 0});
    auto dirOf = [&](const SimRun& r) {
        return dataRoot / ("level-" + std::to_string(r.level) + "-seed-" + std::to_string(r.seed));
    };

    const bool tty = isatty(STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    int wins = 0;
    std::fflush(nullptr);
    while (done < runs.size()) {
        while (running.size() < size_t(o.jobs) && next < runs.size()) {
            const fs::path dir = dirOf(runs[next]);
            fs::remove_all(dir, ec);
            fs::create_directories(dir, ec);
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("zapper sim: fork");
                return 2;
            }
            if (pid == 0) Worker(o, runs[next].level, runs[next].seed, dir);
            running[pid] = next++;
        }
        int status = 0;
        rusage usage{};
        const pid_t pid = wait4(-1, &status, 0, &usage);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        SimRun& run = runs[it->second];
        running.erase(it);
        ++done;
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
        wins += run.result.won;
        if (!o.dataDir) fs::remove_all(dirOf(run), ec);
        if (tty || done == runs.size() || done % 50 == 0)
            std::fprintf(stderr,
                         "%ssim: %zu/%zu runs, won %d, lost %zu; level %d seed %llu %s in %.1f s%s",
                         tty ? "\r\033[K" : "", done, runs.size(), wins, done - size_t(wins),
                         run.level, (unsigned long long)run.seed, run.result.won ? "won" : "lost",
                         run.result.seconds, tty ? "" : "\n");
    }
    if (tty) std::fputc('\n', stderr);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ownDataRoot) fs::remove_all(dataRoot, ec);

    std::ofstream csv(csvPath);
    WriteRunsCsv(csv, runs);
    std::ofstream svg(fs::path(o.report) / "plot.svg");
    WritePlotSvg(svg, runs, boss);
    std::ostringstream summary;
    const int never = WriteSummary(summary, runs);
    double simulated = 0;
    long peak = 0;
    for (const SimRun& r : runs) {
        simulated += r.result.seconds;
        peak = std::max(peak, r.peakKiB);
    }
    summary << "Wall time: " << wall << " s for " << runs.size() << " runs on " << o.jobs
            << " worker processes (" << simulated / std::max(wall, 1e-9)
            << " simulated seconds a wall second in all); peak resident memory of a run "
            << peak / 1024.0 << " MiB.\n";
    std::ofstream(fs::path(o.report) / "summary.txt") << summary.str();
    csv.flush();
    svg.flush();
    if (!csv || !svg) {
        std::fprintf(stderr, "zapper sim: writing the report in %s failed\n", o.report.c_str());
        return 2;
    }
    std::fputs(summary.str().c_str(), stdout);
    std::printf("Report: %s (runs.csv, plot.svg, summary.txt)\n", o.report.c_str());
    return never ? 1 : 0;
}

}  // namespace zapper
