/*
 * Queues events under one mutex and writes them to the store in batches, from a thread of its own
 * or, in a build without threads, from the main thread. WriteWaiting takes the whole queue,
 * appends it with the mutex released, and puts it back when the write fails. Flush and the thread
 * meet through a pair of counters, flushAsked_ and flushDone_. The writing side leaves its
 * messages and the wrote_ mark under the mutex, and Report picks them up on the main thread.
 */
#include "platform/services/AnalyticsWriter.h"

#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/Threading.h"

namespace zapper {

AnalyticsWriter::AnalyticsWriter(std::filesystem::path file, AnalyticsWriterOptions options)
    : file_(std::move(file)),
      options_(options),
      lastInlineWrite_(std::chrono::steady_clock::now()) {
    // Started in the body, once every member that Run uses is constructed.
    if constexpr (kHasThreads) thread_ = std::thread(&AnalyticsWriter::Run, this);
}

AnalyticsWriter::~AnalyticsWriter() {
    // Destroying a thread that is still joinable would end the process; after Stop this does
    // nothing.
    Finish();
}

void AnalyticsWriter::Record(AnalyticsEvent event) {
    std::lock_guard lock(mutex_);
    if (broken_) return;
    queue_.push_back(std::move(event));
    // With a capacity of 20000, the 20001st waiting event pushes out the oldest one.
    if (queue_.size() > options_.capacity) {
        queue_.pop_front();
        ++dropped_;
    }
}

size_t AnalyticsWriter::waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool AnalyticsWriter::DueInline() {
    auto now = std::chrono::steady_clock::now();
    if (now - lastInlineWrite_ < options_.interval) return false;
    // Moved on before the write is tried, so a failing store is tried again once an interval, not
    // every frame.
    lastInlineWrite_ = now;
    return true;
}

void AnalyticsWriter::Pump() {
    if constexpr (!kHasThreads)
        if (DueInline()) WriteWaiting();
    Report();
}

bool AnalyticsWriter::Flush() {
    bool ok = true;
    if constexpr (!kHasThreads) {
        ok = WriteWaiting();
    } else {
        std::unique_lock lock(mutex_);
        // Once stopped, no thread is left to answer, and the wait below would never end.
        if (stop_) return queue_.empty();
        // Each flush takes a number: with both counters at 3 it asks for 4 and waits until
        // flushDone_ reaches 4.
        const uint64_t ask = ++flushAsked_;
        wake_.notify_one();
        flushed_.wait(lock, [&] { return flushDone_ >= ask; });
        ok = flushOk_;
    }
    Report();
    return ok;
}

size_t AnalyticsWriter::Stop() {
    const size_t lost = Finish();
    Report();
    return lost;
}

size_t AnalyticsWriter::Finish() {
    if (stopped_) return 0;
    stopped_ = true;
    if constexpr (kHasThreads) {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex, or the thread could miss the wake between testing its condition
            // and going to sleep.
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    } else {
        WriteWaiting();
    }
    std::lock_guard lock(mutex_);
    // With 5 events still queued and 3 dropped, the result is 8.
    const size_t lost = queue_.size() + dropped_;
    if (!queue_.empty())
        lines_.push_back({LogLevel::Error, "Analytics: " + std::to_string(queue_.size()) +
                                               " events could not be written to " + file_.string() +
                                               " before closing; they are lost"});
    queue_.clear();
    return lost;
}

void AnalyticsWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A timeout also falls through to the write: that is the regular one.
        wake_.wait_for(lock, options_.interval, [&] { return stop_ || flushAsked_ != flushDone_; });
        // Both are read before the write. A stop or flush that arrives during it finds the
        // condition already true and gets another pass, since its events may have missed this
        // batch.
        const bool stopping = stop_;
        const uint64_t ask = flushAsked_;
        lock.unlock();
        const bool ok = WriteWaiting();
        lock.lock();
        if (ask != flushDone_) {
            flushDone_ = ask;
            flushOk_ = ok;
            flushed_.notify_all();
        }
        if (stopping) return;
    }
}

bool AnalyticsWriter::WriteWaiting() {
    std::vector<AnalyticsEvent> batch;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty() || broken_) return queue_.empty();
        batch.assign(std::make_move_iterator(queue_.begin()),
                     std::make_move_iterator(queue_.end()));
        queue_.clear();
    }
    std::string error;
    bool busy = false;
    // Opened at the first write, and tried again at later ones while a lock keeps it shut.
    if (!store_) {
        store_ = AnalyticsStore::Open(file_, &error, options_.sync, &busy);
        if (store_) store_->SetBusyTimeout(options_.busyTimeout);
    }
    // A failure other than a lock is final: this batch and all later events are discarded.
    if (!store_ && !busy) {
        std::lock_guard lock(mutex_);
        broken_ = true;
        queue_.clear();
        lines_.push_back({LogLevel::Error, "Analytics: cannot open the event store " +
                                               file_.string() + " (" + error +
                                               "); events are not kept"});
        return false;
    }
    // Append only reads the batch, so after a failure it is still whole and can go back.
    if (store_ && store_->Append(batch, &error)) {
        std::lock_guard lock(mutex_);
        wrote_ = true;
        if (failing_)
            lines_.push_back(
                {LogLevel::Info, "Analytics: " + file_.string() + " takes events again; " +
                                     std::to_string(batch.size()) + " waiting events written"});
        failing_ = false;
        if (dropped_)
            lines_.push_back({LogLevel::Warning,
                              "Analytics: the " + std::to_string(dropped_) +
                                  " oldest events were dropped while the store could not take "
                                  "them (" +
                                  std::to_string(options_.capacity) + " wait at most)"});
        dropped_ = 0;
        return queue_.empty();
    }
    // Back to the front, in order, ahead of what came meanwhile.
    std::lock_guard lock(mutex_);
    queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()),
                  std::make_move_iterator(batch.end()));
    // With a capacity of 100, a returned batch of 90 and 30 newer events, the 20 oldest of the
    // batch go.
    while (queue_.size() > options_.capacity) {
        queue_.pop_front();
        ++dropped_;
    }
    if (!failing_)
        lines_.push_back(
            {LogLevel::Warning, "Analytics: cannot write to " + file_.string() + " (" + error +
                                    "); events wait and go in once it can be written"});
    failing_ = true;
    return false;
}

void AnalyticsWriter::Report() {
    std::vector<Line> lines;
    bool wrote = false;
    {
        std::lock_guard lock(mutex_);
        lines.swap(lines_);
        wrote = wrote_;
        wrote_ = false;
    }
    // Logged with the mutex released, as is the hook, which may then call Record or waiting
    // without deadlock.
    for (const Line& line : lines) Log::Write(line.level, line.text);
    if (wrote && afterWrite_) afterWrite_();
}

}  // namespace zapper
