#include "platform/save/SaveWriter.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/World.h"
#include "platform/save/WholeFile.h"

namespace zapper {

SaveWriter::SaveWriter()
    : SaveWriter([](const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                    std::string& error, std::string& warning) {
          return ReplaceWholeFile(path, bytes, error, &warning);
      }) {}

namespace {
std::function<void(const std::filesystem::path&)>& AfterWrite() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}
}  // namespace

void SaveWriter::SetAfterWrite(std::function<void(const std::filesystem::path&)> hook) {
    AfterWrite() = std::move(hook);
}

SaveWriter::SaveWriter(WriteFunction write) : write_(std::move(write)) {
    // Started here, once every member exists.
    if constexpr (kWritesOnThread) thread_ = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();  // the thread writes what is pending before it ends
    }
    LogReports();
}

SaveWriter& SaveWriter::Of(World& world) {
    if (SaveWriter* writer = world.GetModule<SaveWriter>()) return *writer;
    return world.AddModule(std::make_unique<SaveWriter>());
}

SaveWriter* SaveWriter::OfCurrentWorldIfAny() {
    World* world = World::CurrentOrNull();
    return world ? world->GetModule<SaveWriter>() : nullptr;
}

void SaveWriter::Submit(std::filesystem::path path, std::vector<std::uint8_t> bytes) {
    if constexpr (!kWritesOnThread) {
        const Job job{std::move(path), std::move(bytes)};
        WriteOne(job);
        if (AfterWrite()) AfterWrite()(job.path);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        auto same = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const Job& job) { return job.path == path; });
        if (same != pending_.end()) {
            same->bytes = std::move(bytes);  // keeps its place in the line
        } else {
            pending_.push_back({std::move(path), std::move(bytes)});
        }
    }
    wake_.notify_one();
}

bool SaveWriter::Busy(const std::filesystem::path* path) const {
    if (!path) return writing_ || !pending_.empty();
    if (writing_ && *writing_ == *path) return true;
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Job& job) { return job.path == *path; });
}

void SaveWriter::Flush() {
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return !Busy(nullptr); });
    }
    LogReports();
}

void SaveWriter::WaitFor(const std::filesystem::path& path) {
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return !Busy(&path); });
    }
    LogReports();
}

void SaveWriter::EndFrame(World&) {
    LogReports();
}

SaveWriter::Stats SaveWriter::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void SaveWriter::LogReports() {
    std::vector<Report> reports;
    {
        std::lock_guard lock(mutex_);
        if (reports_.empty()) return;
        reports.swap(reports_);
    }
    for (const Report& r : reports) Log::Write(r.level, r.message);
}

// The writer thread. It holds the mutex only to take a job and to hand back
// what came of it, never while it writes.
void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stopping, and nothing is left to write
        Job job = std::move(pending_.front());
        pending_.pop_front();
        writing_ = job.path;
        lock.unlock();
        WriteOne(job);
        lock.lock();
    }
}

void SaveWriter::WriteOne(const Job& job) {
    std::string error, warning;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = write_(job.path, job.bytes, error, warning);
    const auto took = std::chrono::steady_clock::now() - start;

    std::lock_guard lock(mutex_);
    writing_.reset();
    ++stats_.files;
    stats_.busy += took;
    stats_.longest = std::max<std::chrono::nanoseconds>(stats_.longest, took);
    if (!warning.empty()) reports_.push_back({LogLevel::Warning, std::move(warning)});
    if (!ok) {
        reports_.push_back({LogLevel::Error, "Could not save " + job.path.string() + ": " + error});
    }
    done_.notify_all();
}

}  // namespace zapper
