#pragma once
// The diagnostic log. Game and engine write information, warnings and errors
// here; sinks decide where they go (standard error in the executable, a
// capturing sink in tests). With no sink installed messages go to stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zapper {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// A sink receives every message written while it is installed. Returns an id
// for RemoveSink. Sinks are called in installation order.
using Sink = std::function<void(const LogEntry&)>;
int AddSink(Sink sink);
void RemoveSink(int id);
}  // namespace Log

// Installs itself for its lifetime and keeps every message, for tests.
class CapturingLogSink {
  public:
    CapturingLogSink();
    ~CapturingLogSink();
    CapturingLogSink(const CapturingLogSink&) = delete;
    CapturingLogSink& operator=(const CapturingLogSink&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // True when some entry at this level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level, std::string_view text) const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
    int id_;
};

}  // namespace zapper
