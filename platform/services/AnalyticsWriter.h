#pragma once
// The default analytics backend: events written to the local SQLite store
// (AnalyticsStore.h) off the frame.
//
// 1. Record only queues the event: a frame never waits for the disk, nor
//    for a lock another process holds on the store.
// 2. A thread of its own writes what is queued every `interval`, in one
//    transaction. A build without threads (Threading.h) writes from Pump,
//    at the start of a frame, at the same pace.
// 3. While the store cannot take them (locked, full disk), events wait and
//    go in with the first write that succeeds; past `capacity` waiting, the
//    oldest are dropped, and one line says how many.
// 4. A crash of the app loses the events recorded since the last write (at
//    most one interval's) and those still waiting for a lock; every write
//    that returned is kept.
// 5. The thread never logs: it leaves its lines for Pump, Flush and Stop,
//    which log them on the main thread.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsService.h"

namespace zapper {

struct AnalyticsWriterOptions {
    std::chrono::milliseconds interval{250};     // between two writes
    size_t capacity = 20000;                     // events waiting at most
    std::chrono::milliseconds busyTimeout{100};  // one write's wait for a lock
    DiskSync sync = DiskSync::On;                // Off: a store thrown away after the run
};

class AnalyticsWriter final : public AnalyticsService {
  public:
    explicit AnalyticsWriter(std::filesystem::path file, AnalyticsWriterOptions options = {});
    ~AnalyticsWriter() override;  // as Stop, but logs nothing (the process may be ending)
    AnalyticsWriter(const AnalyticsWriter&) = delete;
    AnalyticsWriter& operator=(const AnalyticsWriter&) = delete;

    void Record(AnalyticsEvent event) override;
    void Pump() override;
    bool Flush() override;
    // One last write of what waits, then the thread ends; logs what could
    // not be written. Returns the number of events lost.
    size_t Stop();

    // Runs on the main thread (from Pump, Flush or Stop) after writes that
    // kept events: the browser build copies the data folder then.
    void SetAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }
    const std::filesystem::path& file() const { return file_; }
    size_t waiting() const;  // recorded, not yet written

  private:
    void Run();
    // Writes the queue; what fails goes back to its front. True when the
    // queue was written whole. Called by the thread only (by the main
    // thread in a build without threads).
    bool WriteWaiting();
    void Report();  // main thread: the thread's lines and the hook
    bool DueInline();
    size_t Finish();  // Stop's work, without the log

    const std::filesystem::path file_;
    const AnalyticsWriterOptions options_;

    // The writing side's own.
    std::unique_ptr<AnalyticsStore> store_;
    bool failing_ = false;  // the last write failed: one line per run of failures

    mutable std::mutex mutex_;
    std::condition_variable wake_, flushed_;
    std::deque<AnalyticsEvent> queue_;
    bool broken_ = false;  // the store cannot be opened for good: events are dropped
    size_t dropped_ = 0;   // since the line about them
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines_;
    bool wrote_ = false;  // since the last Report
    uint64_t flushAsked_ = 0, flushDone_ = 0;
    bool flushOk_ = true;
    bool stop_ = false;

    // Main thread only.
    std::function<void()> afterWrite_;
    std::chrono::steady_clock::time_point lastInlineWrite_;
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace zapper
