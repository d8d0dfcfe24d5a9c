/*
 * Passes each message to a process-wide list of sinks, or to stderr while that list is empty. The
 * level helpers all go through Write, and the capturing sink is an ordinary entry that adds and
 * removes itself.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace zapper {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
// Only counts up, so an old id does not come to name a later sink.
int g_nextSinkId = 1;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

namespace Log {
void Write(LogLevel level, std::string_view message) {
    LogEntry entry{level, std::string(message)};
    auto& sinks = Sinks();
    if (sinks.empty()) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.message.c_str());
        return;
    }
    // Copy first: a sink may install or remove sinks.
    auto snapshot = sinks;
    // A sink removed during this loop still gets the current message, and one added gets its first
    // with the next Write.
    for (auto& s : snapshot) s.sink(entry);
}
void Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

int AddSink(Sink sink) {
    int id = g_nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}
void RemoveSink(int id) {
    auto& sinks = Sinks();
    // An id that is not installed removes nothing.
    std::erase_if(sinks, [id](const SinkEntry& s) { return s.id == id; });
}
}  // namespace Log

// The sink holds `this`, so the object must stay in place until its destructor removes the entry.
CapturingLogSink::CapturingLogSink()
    : id_(Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); })) {}
CapturingLogSink::~CapturingLogSink() {
    Log::RemoveSink(id_);
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
}
// An empty text counts every entry at the level, since find returns 0 for it.
int CapturingLogSink::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace zapper
