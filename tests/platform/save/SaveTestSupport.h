#pragma once
// Helpers shared by the save tests (tests/platform/save and tests/core/save).
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/save/SaveWriter.h"

namespace zapper::testing {

inline std::filesystem::path TestDataPath(const std::string& relative) {
    return std::filesystem::path(ZAPPER_TEST_DATA_DIR) / relative;
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> Vector(const std::string& name) {
    return ReadBytes(TestDataPath("nrbf/" + name));
}

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zapper-test-XXXXXX");
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Builds streams by hand for the cases no writer produces.
class StreamBuilder {
  public:
    StreamBuilder& U8(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    StreamBuilder& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    StreamBuilder& Text(const std::string& s) {
        U8(static_cast<std::uint8_t>(s.size()));  // short strings only
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Header naming rootId, format 1.0.
    StreamBuilder& Header(std::int32_t rootId = 1) {
        return U8(0).I32(rootId).I32(-1).I32(1).I32(0);
    }
    StreamBuilder& ObjectArray(std::int32_t id, std::int32_t length) {
        return U8(16).I32(id).I32(length);
    }
    StreamBuilder& StringArray(std::int32_t id, std::int32_t length) {
        return U8(17).I32(id).I32(length);
    }
    StreamBuilder& Ref(std::int32_t id) { return U8(9).I32(id); }
    StreamBuilder& String(std::int32_t id, const std::string& s) { return U8(6).I32(id).Text(s); }
    StreamBuilder& End() { return U8(11); }

    std::vector<std::uint8_t> bytes;
};

// A write function that records what it is asked to write and holds the
// thread until the test opens the gate (or 10 s pass, which a test that
// deadlocked would need to fail instead of hanging).
class Gate {
  public:
    SaveWriter::WriteFunction Function() {
        return [this](const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string&, std::string&) {
            std::unique_lock lock(mutex_);
            writes_.emplace_back(path.filename().string(),
                                 std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            changed_.notify_all();
            timedOut_ |= !changed_.wait_for(lock, std::chrono::seconds(10), [&] { return open_; });
            return true;
        };
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits (10 s at most) until the thread is inside its first write.
    bool WaitForFirstWrite() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return !writes_.empty(); });
    }
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Writes() {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    bool TimedOut() {
        std::lock_guard lock(mutex_);
        return timedOut_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> writes_;
    bool open_ = false;
    bool timedOut_ = false;
};

}  // namespace zapper::testing
