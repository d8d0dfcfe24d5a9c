#pragma once
// Writes save files off the frame: the disk's syncs take milliseconds, which
// a frame cannot spare.
//
// Ownership. A world has at most one SaveWriter, an engine module joined to
// it on first use (SaveWriter::Of) and destroyed with it. The writer owns one
// thread, started by its constructor and joined by its destructor, and that
// thread is the only code that writes the files handed to it. Everything
// else here is called from the main thread: the main thread hands in whole
// files (path and bytes, already encoded) and never waits for the disk,
// except where it asks to (Flush, WaitFor), which is at a clean exit, a
// scene change and before reading a file back.
//
// - The latest bytes for a path win: bytes handed in while older ones for
//   the same path still wait replace them. Bytes being written when newer
//   ones arrive are finished, then the newer ones are written.
// - Each file is written with ReplaceWholeFile, so a kill at any moment,
//   kill -9 included, leaves the old contents or the new ones.
// - Bytes equal to the ones this writer last put in place, and still found
//   in the file, are not written again: a timed save of an unchanged level
//   costs a read of the file, not a write and two syncs. A file removed or
//   changed by anyone else since is written again, and so are bytes last
//   written without a sync when a sync is asked.
// - Destroying the writer (the world's end) writes everything still pending
//   before it returns.
// - Without threads (the browser build: no SharedArrayBuffer asked of the
//   page) there is no writer thread: Submit writes the file at once on the
//   calling thread, then calls the hook set with SetAfterWrite (the browser
//   front end copies its files to IndexedDB there). Flush and WaitFor then
//   have nothing to wait for. kWritesOnThread tells which build this is.
// - The thread does not log. What it has to say (a failed save, a leftover
//   removed) is logged on the main thread at the end of the next frame, in
//   Flush and WaitFor, and when the writer goes, naming the file.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Log.h"
#include "platform/core/Threading.h"
#include "platform/save/WholeFile.h"

namespace zapper {

class World;

class SaveWriter : public EngineModule {
  public:
    // What the thread calls for each file: true once written; false with a
    // reason in `error`. `warning` may carry a note even on success.
    using WriteFunction =
        std::function<bool(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           std::string& error, std::string& warning)>;

    // Writes with ReplaceWholeFile.
    SaveWriter();
    // Writes with `write` instead (tests hold the thread with it).
    explicit SaveWriter(WriteFunction write);
    ~SaveWriter() override;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    static constexpr bool kWritesOnThread = kHasThreads;
    // Called after each file written without a thread, with its path.
    static void SetAfterWrite(std::function<void(const std::filesystem::path&)> hook);

    // The writer of `world`, joined to it now if it has none.
    static SaveWriter& Of(World& world);
    // The writer of the current world if it has one; never makes one.
    static SaveWriter* OfCurrentWorldIfAny();

    // Queues `bytes` as the new contents of `path` and returns at once.
    // `sync` goes to ReplaceWholeFile (the write function of a test ignores
    // it); the latest bytes' choice wins, like the bytes themselves.
    void Submit(const std::filesystem::path& path, std::vector<std::uint8_t> bytes,
                DiskSync sync = DiskSync::On);
    // The same without a copy: takes `bytes` by swapping, and leaves in it a
    // spare buffer of the writer's (contents unspecified) for the caller's
    // next save. The file's first save makes its two spares, room for twice
    // its size; a caller that saves the file again, encoding into the buffer
    // it keeps, then allocates nothing: the caller's buffer, the waiting one
    // and the thread's go round.
    void SubmitSwap(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                    DiskSync sync = DiskSync::On);
    // Waits until everything handed in so far is written or has failed.
    void Flush();
    // Waits until nothing for `path` is waiting or being written.
    void WaitFor(const std::filesystem::path& path);

    // Logs what the thread reported since the last frame.
    void EndFrame(World&) override;

    // Figures for the benchmark: files handled (written, failed or found
    // unchanged), how many of them were found unchanged, and the time the
    // thread spent on them.
    struct Stats {
        std::uint64_t files = 0;
        std::uint64_t unchanged = 0;
        std::chrono::nanoseconds busy{0};
        std::chrono::nanoseconds longest{0};
    };
    Stats stats() const;

  private:
    // One per file ever handed in, made on its first save and kept, with
    // the paths the write needs worked out once.
    struct Slot {
        std::filesystem::path path;
        std::filesystem::path temp;           // ReplaceWholeFile's temporary file
        std::filesystem::path folder;         // synced after the rename
        std::vector<std::uint8_t> bytes;      // waiting, or the caller's next spare
        std::vector<std::uint8_t> written;    // the thread's: being written, or last written
        std::vector<std::uint8_t> onDisk;     // the thread's: what it last put in place
        bool onDiskKnown = false;             // false until a write succeeds, and after one fails
        DiskSync onDiskSync = DiskSync::On;   // how `onDisk` went there
        DiskSync sync = DiskSync::On;         // for `bytes`
        DiskSync writtenSync = DiskSync::On;  // for `written`
        bool pending = false;
        std::uint64_t queued = 0;  // when it became pending: oldest first
    };
    struct Report {
        LogLevel level;
        std::string message;
    };

    void Run();
    void WriteSlot(Slot& slot);  // locks the mutex only to report
    bool StillOnDisk(const Slot& slot) const;
    void LogReports();
    bool Busy(const std::filesystem::path* path) const;                  // under mutex_
    Slot& SlotFor(const std::filesystem::path& path, std::size_t size);  // under mutex_
    Slot* Oldest();                                                      // under mutex_

    WriteFunction write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;              // the thread: work arrived, or stop
    std::condition_variable done_;              // waiters: a file was written
    std::vector<std::unique_ptr<Slot>> slots_;  // owned here; addresses stay put
    std::uint64_t queued_ = 0;
    const Slot* writing_ = nullptr;  // the thread's, while it writes
    std::vector<Report> reports_;
    Stats stats_;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace zapper
