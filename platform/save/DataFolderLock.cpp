/*
 * Holds a data folder through an exclusive flock on a lock file, and clears temporary files out of
 * it. Take opens the file and locks it without waiting; the object it returns owns the descriptor,
 * and closing that gives the lock up. RemoveLeftoverTemporaryFiles takes the folder alone and
 * cannot check the lock, so its caller must hold it.
 */
#include "platform/save/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace zapper {

std::optional<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder,
                                                   std::string& error) {
    const std::filesystem::path file = folder / "zapper.lock";
    // O_CLOEXEC keeps the descriptor, and so the lock, out of programs the game starts; O_NOFOLLOW
    // refuses a symlink in the lock file's place.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // flock, not fcntl locks: it is held by the open file, so closing some
    // other descriptor of the same file (a test, a library) keeps it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may change errno, so it is saved first.
        const int err = errno;
        ::close(fd);
        error = err == EWOULDBLOCK ? "another game is running on the data folder " + folder.string()
                                   : "cannot lock " + file.string() + ": " + std::strerror(err);
        return std::nullopt;
    }
    return DataFolderLock(fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is given up before the other one is taken over.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::directory_iterator end;
    // increment overwrites ec, so a file that cannot be removed does not end the loop.
    for (std::filesystem::directory_iterator it(folder, ec); !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        // For a symlink, remove deletes the link and not its target.
        if (path.extension() != ".tmp" || (!it->is_symlink(ec) && !it->is_regular_file(ec)))
            continue;
        if (std::filesystem::remove(path, ec))
            Log::Warning("Removed " + path.string() + ", left by a save that did not finish");
        else if (ec)
            Log::Warning("Cannot remove " + path.string() +
                         ", left by a save that did not finish: " + ec.message());
    }
}

}  // namespace zapper
