#include "platform/save/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace zapper {
namespace {

// The step that failed and errno's reason; `err` is taken before the step's
// text is built, which may itself touch errno.
std::string Why(std::string_view step, int err) {
    return std::string(step) + ": " + std::strerror(err);
}
std::string Why(const char* step) {
    return Why(step, errno);
}

// Closes on scope exit unless released; keeps every error path short.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
        error = Why("syncing the folder after the rename");
        return false;
    }
    return true;
}

// What a path that is not a regular file holds, for the refusal.
std::string NotARegularFile(mode_t mode) {
    const char* what = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a named pipe"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : "something else";
    return std::string("not a regular file but ") + what;
}

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    // The process in the name: two writers of one file (two games on one
    // folder, a game and `zapper save put`) never share a temporary file.
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about the
    // one-expression "." + to_string + ".tmp" inlined here.
    std::string suffix = std::to_string(::getpid());
    suffix.insert(suffix.begin(), '.');
    suffix.append(".tmp");
    std::filesystem::path temp = path;
    temp += suffix;
    return temp;
}

bool FileHolds(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) != bytes.size())
        return false;
    std::uint8_t chunk[4096];
    std::size_t done = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return done == bytes.size();
        const auto got = static_cast<std::size_t>(n);
        if (got > bytes.size() - done || std::memcmp(chunk, bytes.data() + done, got) != 0)
            return false;  // grew while read, or differs
        done += got;
    }
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    return folder;
}

bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string& error, std::string* warning, DiskSync sync) {
    return ReplaceWholeFile(path, TemporaryPathFor(path), FolderOf(path), bytes, error, warning,
                            sync);
}

bool ReplaceWholeFile(const std::filesystem::path& path, const std::filesystem::path& temp,
                      const std::filesystem::path& folder, std::span<const std::uint8_t> bytes,
                      std::string& error, std::string* warning, DiskSync sync) {
    // Look before removing: on a read-only file system unlink fails even
    // when there is nothing to remove, and the message would blame a
    // leftover that does not exist.
    struct stat leftover {};
    if (::lstat(temp.c_str(), &leftover) == 0) {
        if (::unlink(temp.c_str()) != 0) {
            const int err = errno;
            error = Why("removing " + temp.string() + ", left by a save that did not finish", err);
            return false;
        }
        std::string note = "Removed " + temp.string() + ", left by a save that did not finish";
        if (warning) {
            *warning = std::move(note);
        } else {
            Log::Warning(note);
        }
    } else if (const int err = errno; err != ENOENT) {
        error = Why("looking for a leftover " + temp.string(), err);
        return false;
    }

    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        const int err = errno;
        error = Why("creating the temporary file " + temp.string(), err);
        return false;
    }
    auto fail = [&](const char* step) {
        error = Why(step);
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteAll(fd.get(), bytes)) return fail("writing the temporary file");
    const bool syncing = sync == DiskSync::On;
    if (syncing && ::fsync(fd.get()) != 0) return fail("syncing the temporary file");
    if (!fd.Close()) return fail("closing the temporary file");
    // ext4 starts writing a file out to the disk as soon as it is renamed
    // over another, so that a crash finds the old file or the new one. A
    // folder that skips syncs wants no such promise: the old file goes
    // first and the rename takes a free name, with no writing out. The
    // game's own readers wait for the writer (SaveWriter::WaitFor), so none
    // looks in between.
    if (!syncing && ::unlink(path.c_str()) != 0 && errno != ENOENT)
        return fail("removing the old file");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("renaming over the old file");
    return !syncing || SyncFolder(folder, error);
}

FileRead ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileRead result;
    // Without O_NONBLOCK, opening a named pipe waits for a writer that never
    // comes; with it the open returns at once and the type check refuses it.
    // On a regular file the flag changes nothing.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            result.status = FileRead::Status::NotFound;
        } else {
            result.error = Why("opening");
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        result.error = Why("reading its size");
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = NotARegularFile(st.st_mode);
        return result;
    }
    auto tooBig = [&] {
        result.error = "larger than the " + std::to_string(maxBytes) + " bytes it may have";
        result.bytes.clear();
        return result;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooBig();
    // The size seen is only a hint: the file may change while it is read.
    // Asking for one byte more than it says tells the end of the file from a
    // file that grew, without another call that returns 0.
    std::size_t done = 0;
    std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes) + 1;
    result.bytes.resize(want);
    for (;;) {
        ssize_t n = ::read(fd.get(), result.bytes.data() + done, want - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = Why("reading");
            result.bytes.clear();
            return result;
        }
        done += static_cast<std::size_t>(n);
        if (n == 0 || done < want) break;  // a short read of a regular file is its end
        if (done > maxBytes) return tooBig();
        want = std::min(want * 2, maxBytes + 1);
        result.bytes.resize(want);
    }
    result.bytes.resize(done);
    result.status = FileRead::Status::Ok;
    return result;
}

}  // namespace zapper
