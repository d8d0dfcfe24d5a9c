// The player save against plain file calls on the same number of bytes, in
// the same run, for the game's table of 4 powers and 4 skins and for 64 each:
// - SavePlayer (encode, write a temporary file, fsync, rename, fsync the
//   folder) against PlainWriteSync (open, write, fsync, close) and against
//   EncodePlayer (encoding alone): the save should cost about the sync;
// - LoadPlayer (read with a size bound, parse, bind) against PlainRead
//   (open, read, close): aim within 2x; ParsePlayer is its share without
//   the file calls, ParsePlayerTree the general reader's tree and binding
//   (what `zapper save show` uses) on the same bytes.
// - AutoSaveFrames: the level configuration's auto-save in a running world
//   (1/60 s frames, a save every 5 s): the worst frame across each auto-save,
//   and the save's own time (on the writer thread) against a plain write and
//   sync of the same bytes, measured in the same run.
// Files go to the system's temporary folder; on a tmpfs, fsync costs nothing
// and the write figures say little.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/LevelConfig.h"
#include "core/SaveDecoder.h"
#include "core/SaveRecords.h"
#include "core/SystemControll.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/NrbfReader.h"
#include "platform/save/SaveWriter.h"

namespace zapper {
namespace {

PlayerData MakePlayer(int entries) {
    PlayerData player(std::vector<PowerButton>{}, std::vector<Skin>{}, {"Skin_00", true, 0});
    for (int i = 0; i < entries; ++i) {
        std::string n = std::to_string(i + 1);
        player.skillsList->emplace_back(i, "Skill_" + std::string(n.size() < 2, '0') + n, i % 2);
        player.skinList->emplace_back("Skin_" + std::string(n.size() < 2, '0') + n, i == 0, i);
    }
    return player;
}

// A fresh folder for the run, used as the data folder.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "zapper-bench-XXXXXX";
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
        SetDataDirectory(path_);
    }
    ~BenchFolder() {
        SetDataDirectory({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Seconds for one open, write, fsync and close of `bytes` at `path`.
double PlainWriteSyncOnce(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const auto start = Clock::now();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size())) ::fsync(fd);
        ::close(fd);
    }
    return Seconds(Clock::now() - start);
}

void AutoSaveFrames(benchmark::State& state) {
    BenchFolder folder;
    std::vector<double> plain;
    double worstFrame = 0, frames = 0, frameTime = 0;
    {
        World world;
        LevelConfig& config = world.CreateObject("GameManager").AddComponent<LevelConfig>();
        config.autoSaveTime = 5;
        constexpr int kFramesPerSave = 302;  // 5 s of 1/60 s frames, and the saving frame
        for (auto _ : state) {
            for (int i = 0; i < kFramesPerSave; ++i) {
                const auto start = Clock::now();
                world.Frame(1.0 / 60);
                const double took = Seconds(Clock::now() - start);
                worstFrame = std::max(worstFrame, took);
                frameTime += took;
                ++frames;
            }
            // The plain write and sync in the same run, between two saves.
            state.PauseTiming();
            SystemControll::Flush();
            plain.push_back(
                PlainWriteSyncOnce(folder.path() / "plain", *EncodeSave(LevelData(config))));
            state.ResumeTiming();
        }
        SystemControll::Flush();
        const SaveWriter::Stats stats = SaveWriter::Of(world).stats();
        const double save = stats.files ? Seconds(stats.busy) / double(stats.files) : 0;
        double plainMean = 0;
        for (double p : plain) plainMean += p;
        plainMean /= double(plain.size());
        state.counters["worst_frame_ms"] = worstFrame * 1e3;
        state.counters["mean_frame_us"] = frameTime / frames * 1e6;
        state.counters["save_write_ms"] = save * 1e3;
        state.counters["plain_write_sync_ms"] = plainMean * 1e3;
        state.counters["write_ratio"] = plainMean > 0 ? save / plainMean : 0;
    }
}

std::vector<std::uint8_t> PlayerBytes(const benchmark::State& state) {
    return *EncodeSave(MakePlayer(static_cast<int>(state.range(0))));
}

void EncodePlayer(benchmark::State& state) {
    const PlayerData player = MakePlayer(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(EncodeSave(player));
    state.SetBytesProcessed(state.iterations() * EncodeSave(player)->size());
}

void SavePlayer(benchmark::State& state) {
    BenchFolder folder;
    const PlayerData player = MakePlayer(static_cast<int>(state.range(0)));
    for (auto _ : state) SystemControll::SavePlayer(player);
    state.SetBytesProcessed(state.iterations() * EncodeSave(player)->size());
}

void PlainWriteSync(benchmark::State& state) {
    BenchFolder folder;
    const std::vector<std::uint8_t> bytes = PlayerBytes(state);
    const std::string path = folder.path() / "plain";
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("plain write failed");
        }
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void LoadPlayer(benchmark::State& state) {
    BenchFolder folder;
    const PlayerData player = MakePlayer(static_cast<int>(state.range(0)));
    SystemControll::SavePlayer(player);
    for (auto _ : state) {
        std::optional<PlayerData> loaded = SystemControll::LoadPlayer();
        if (!loaded) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(state.iterations() * EncodeSave(player)->size());
}

// Parsing and binding alone, from memory, the way a load does it:
// LoadPlayer less its file calls.
void ParsePlayer(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = PlayerBytes(state);
    for (auto _ : state) {
        std::optional<SaveRecord> record = DecodeSave(bytes);
        if (!record) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The general reader's tree and its binding, as `zapper save show` reads.
void ParsePlayerTree(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = PlayerBytes(state);
    for (auto _ : state) {
        std::optional<nrbf::Value> root = nrbf::Read(bytes);
        std::optional<SaveRecord> record = root ? SaveRecordFromNrbf(*root) : std::nullopt;
        if (!record) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void PlainRead(benchmark::State& state) {
    BenchFolder folder;
    const std::vector<std::uint8_t> bytes = PlayerBytes(state);
    const std::string path = folder.path() / "plain";
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            state.SkipWithError("setup failed");
        ::close(fd);
    }
    for (auto _ : state) {
        std::vector<std::uint8_t> buffer(bytes.size());
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::read(fd, buffer.data(), buffer.size()) != ssize_t(bytes.size()))
            state.SkipWithError("plain read failed");
        ::close(fd);
        benchmark::DoNotOptimize(buffer);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

BENCHMARK(AutoSaveFrames)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EncodePlayer)->Arg(4)->Arg(64);
BENCHMARK(SavePlayer)->Arg(4)->Arg(64)->UseRealTime();
BENCHMARK(PlainWriteSync)->Arg(4)->Arg(64)->UseRealTime();
BENCHMARK(LoadPlayer)->Arg(4)->Arg(64);
BENCHMARK(ParsePlayer)->Arg(4)->Arg(64);
BENCHMARK(ParsePlayerTree)->Arg(4)->Arg(64);
BENCHMARK(PlainRead)->Arg(4)->Arg(64);

}  // namespace
}  // namespace zapper
