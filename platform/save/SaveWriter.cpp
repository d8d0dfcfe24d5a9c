#include "platform/save/SaveWriter.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/World.h"
#include "platform/save/WholeFile.h"

namespace zapper {

namespace {
std::function<void(const std::filesystem::path&)>& AfterWrite() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}
}  // namespace

void SaveWriter::SetAfterWrite(std::function<void(const std::filesystem::path&)> hook) {
    AfterWrite() = std::move(hook);
}

// No write function: the thread calls ReplaceWholeFile with the slot's kept
// paths, so a save builds no path.
SaveWriter::SaveWriter() : SaveWriter(WriteFunction{}) {}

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

void SaveWriter::Submit(const std::filesystem::path& path, std::vector<std::uint8_t> bytes,
                        DiskSync sync) {
    SubmitSwap(path, bytes, sync);
}

void SaveWriter::SubmitSwap(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                            DiskSync sync) {
    if constexpr (!kWritesOnThread) {
        Slot* slot = nullptr;
        {
            std::lock_guard lock(mutex_);
            slot = &SlotFor(path, bytes.size());
            slot->written.swap(bytes);
            slot->writtenSync = sync;
        }
        WriteSlot(*slot);
        if (AfterWrite()) AfterWrite()(slot->path);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        Slot& slot = SlotFor(path, bytes.size());
        // Newer bytes replace ones still waiting, which keep their place in
        // the line; what the slot held becomes the caller's spare.
        slot.bytes.swap(bytes);
        slot.sync = sync;
        if (!slot.pending) {
            slot.pending = true;
            slot.queued = ++queued_;
        }
    }
    wake_.notify_one();
}

// Compared by their text: equal paths are spelled alike here (the callers
// keep theirs), and the text compares without building anything.
SaveWriter::Slot& SaveWriter::SlotFor(const std::filesystem::path& path, std::size_t size) {
    for (const std::unique_ptr<Slot>& slot : slots_)
        if (slot->path.native() == path.native()) return *slot;
    auto slot = std::make_unique<Slot>();
    slot->path = path;
    slot->temp = TemporaryPathFor(path);
    slot->folder = FolderOf(path);
    const std::size_t room = std::max<std::size_t>(2 * size, 256);
    slot->bytes.reserve(room);
    slot->written.reserve(room);
    slot->onDisk.reserve(room);
    slots_.push_back(std::move(slot));
    return *slots_.back();
}

SaveWriter::Slot* SaveWriter::Oldest() {
    Slot* oldest = nullptr;
    for (const std::unique_ptr<Slot>& slot : slots_)
        if (slot->pending && (!oldest || slot->queued < oldest->queued)) oldest = slot.get();
    return oldest;
}

bool SaveWriter::Busy(const std::filesystem::path* path) const {
    for (const std::unique_ptr<Slot>& slot : slots_) {
        if (path && slot->path.native() != path->native()) continue;
        if (slot->pending || writing_ == slot.get()) return true;
    }
    return false;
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
        wake_.wait(lock, [&] { return stop_ || Oldest(); });
        Slot* slot = Oldest();
        if (!slot) return;  // stopping, and nothing is left to write
        slot->pending = false;
        // The slot's bytes are free for newer ones while these are written,
        // and the buffer written last becomes the next caller's spare.
        slot->bytes.swap(slot->written);
        slot->writtenSync = slot->sync;
        writing_ = slot;
        lock.unlock();

        WriteSlot(*slot);
        lock.lock();
    }
}

// Whether the file still holds the slot's `written` bytes, put there by this
// writer with at least the sync now asked for.
bool SaveWriter::StillOnDisk(const Slot& slot) const {
    if (!slot.onDiskKnown || slot.onDisk != slot.written) return false;
    if (slot.writtenSync == DiskSync::On && slot.onDiskSync == DiskSync::Off) return false;
    return FileHolds(slot.path, slot.written);
}

// Writes the slot's `written` bytes and reports what came of it. The slot's
// paths never change once made, and `written` and what was last on disk belong
// to the writing thread alone: they are read unlocked; the mutex is taken
// only to report. A test's write function always writes: what it keeps is
// no file to look at.
void SaveWriter::WriteSlot(Slot& slot) {
    std::string error, warning;
    const auto start = std::chrono::steady_clock::now();
    bool ok = true, unchanged = false;
    if (write_) {
        ok = write_(slot.path, slot.written, error, warning);
    } else if (StillOnDisk(slot)) {
        unchanged = true;
    } else {
        slot.onDiskKnown = false;
        ok = ReplaceWholeFile(slot.path, slot.temp, slot.folder, slot.written, error, &warning,
                              slot.writtenSync);
        if (ok) {
            // Kept in a buffer reserved with the slot: no allocation once warm.
            slot.onDisk.assign(slot.written.begin(), slot.written.end());
            slot.onDiskSync = slot.writtenSync;
            slot.onDiskKnown = true;
        }
    }
    const auto took = std::chrono::steady_clock::now() - start;

    std::lock_guard lock(mutex_);
    writing_ = nullptr;
    ++stats_.files;
    if (unchanged) ++stats_.unchanged;
    stats_.busy += took;
    stats_.longest = std::max<std::chrono::nanoseconds>(stats_.longest, took);
    if (!warning.empty()) reports_.push_back({LogLevel::Warning, warning});
    if (!ok)
        reports_.push_back(
            {LogLevel::Error, "Could not save " + slot.path.string() + ": " + error});
    done_.notify_all();
}

}  // namespace zapper
