#pragma once
// One game per data folder. Two games on one folder would write each
// other's saves and temporary files; the first takes an exclusive lock on
// "zapper.lock" in the folder, and a second, failing to get it, is told so
// and does not start. The lock goes with the process, however it ends, so a
// crashed game never leaves the folder locked.
//
// Once the lock is held no other game writes there, so the temporary files
// of saves that never finished (crashes, power cuts) are removed.
#include <filesystem>
#include <optional>
#include <string>

namespace zapper {

class DataFolderLock {
  public:
    // The lock on `folder`, or nothing with *error saying why: another game
    // holds it ("another game is running on ..."), or the lock file cannot be
    // made.
    static std::optional<DataFolderLock> Take(const std::filesystem::path& folder,
                                              std::string& error);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Removes every "*.tmp" regular file directly in `folder` (what saves,
// the install identifier and the like write before their rename), naming
// each in a warning. Call it holding the folder's lock.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

}  // namespace zapper
