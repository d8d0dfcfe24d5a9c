#pragma once
// Whole-file reads and writes for save files.
//
// ReplaceWholeFile never leaves a half-written file under the real name: the
// new contents go to "<path>.<process id>.tmp" in the same folder, are flushed and synced
// to the disk, and only then renamed over the old file; the folder is synced
// so the rename itself survives a power cut. A crash or a full disk at any
// point leaves either the old contents or the new ones. A temporary file that
// a crash left behind is removed by the next replace in the same process,
// and by the game at start (RemoveLeftoverTemporaryFiles) whatever its process.
//
// DiskSync::Off is for files nobody keeps: it leaves out the two syncs, and
// removes the old file before the rename instead of renaming over it (which
// on ext4 writes the new file out at once). A crash of the machine, or one of
// the program in the middle of a replace, may then leave neither file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zapper {

enum class DiskSync { On, Off };

// True once the new contents are in place and synced; false with a message
// saying which step failed and why, the old file (if any) left as it was.
// The note about a removed leftover goes to *warning when given (off the
// main thread, where the log may not be used), else to the log. Touches no
// other shared state, so any thread may call it for a file it alone writes.
bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string& error, std::string* warning = nullptr,
                      DiskSync sync = DiskSync::On);
// The same with the temporary file (TemporaryPathFor) and the folder to sync
// (FolderOf) worked out by the caller, who can keep them: a writer that saves
// the same file again and again then builds no path per save.
bool ReplaceWholeFile(const std::filesystem::path& path, const std::filesystem::path& temp,
                      const std::filesystem::path& folder, std::span<const std::uint8_t> bytes,
                      std::string& error, std::string* warning = nullptr,
                      DiskSync sync = DiskSync::On);
// Whether the regular file at `path` holds exactly `bytes`; false for no
// file, another kind of file, and any error. Reads through a buffer on the
// stack: it allocates nothing.
bool FileHolds(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The folder holding `path`, "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path);

// The temporary file ReplaceWholeFile writes before renaming.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

struct FileRead {
    enum class Status { Ok, NotFound, Failed };
    Status status = Status::Failed;
    std::vector<std::uint8_t> bytes;  // Ok only
    std::string error;                // Failed only: why, without the path
};

// Reads a regular file of at most maxBytes bytes; a larger one fails without
// being read in, whatever size it claims or grows to while it is read.
// Anything else at the path (a folder, a named pipe, a device) fails at once
// with "not a regular file but a named pipe" and the like: opening never waits.
FileRead ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace zapper
