#include "platform/services/Attribution.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/LowerHex.h"

namespace zapper::Attribution {

namespace {

struct State {
    std::string prefix, host, id;
};
State& S() {
    static State s;
    return s;
}

bool IsId(const std::string& s) {
    return IsLowerHex(s, 32);
}

std::string NewId() {
    std::random_device device;  // the system's entropy source
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t word = device();
        for (int j = 0; j < 8; ++j) id += hex[(word >> (28 - 4 * j)) & 0xF];
    }
    return id;
}

std::string ReadId(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string s;
    if (in) std::getline(in, s);
    return IsId(s) ? s : std::string();
}

}  // namespace

void SetHost(const std::string& hostPrefix, const std::string& hostName) {
    S().prefix = hostPrefix;
    S().host = hostName;
}
const std::string& hostPrefix() {
    return S().prefix;
}
const std::string& hostName() {
    return S().host;
}

std::string InstallIdIn(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "install-id";
    if (std::string id = ReadId(file); !id.empty()) return id;

    // Written whole to a temporary name, synced, then linked into place: a
    // crash never leaves a half-written identifier, and of two processes
    // racing the first link wins and the other reads it.
    std::string id = NewId();
    std::filesystem::path temp = folder / ("install-id." + std::to_string(::getpid()) + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return {};
    std::string line = id + "\n";
    bool ok = ::write(fd, line.data(), line.size()) == ssize_t(line.size()) &&
              (DataDirectorySync() == DiskSync::Off || ::fsync(fd) == 0);
    ::close(fd);
    if (ok) {
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) std::filesystem::remove(file, ec);  // damaged
        ok = ::link(temp.c_str(), file.c_str()) == 0;
        // A file system without hard links (the browser build's, FAT) takes
        // the rename instead: the race it loses is between two processes
        // making their first identifier at the same moment.
        if (!ok && errno != EEXIST) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    }
    ::unlink(temp.c_str());
    if (std::string kept = ReadId(file); !kept.empty()) return kept;
    return {};
}

const std::string& GetAttributionId() {
    State& s = S();
    if (s.id.empty()) {
        std::filesystem::path folder = DataDirectory();
        s.id = InstallIdIn(folder);
        if (s.id.empty()) {
            Log::Error("Attribution: cannot keep the install identifier in " + folder.string() +
                       "; this run uses a new one");
            s.id = NewId();
        }
    }
    return s.id;
}

void Reset() {
    S() = {};
}

}  // namespace zapper::Attribution
