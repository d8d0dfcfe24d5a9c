#pragma once
// Whole-file reads and writes for save files.
//
// ReplaceWholeFile never leaves a half-written file under the real name: the
// new contents go to "<path>.tmp" in the same folder, are flushed and synced
// to the disk, and only then renamed over the old file; the folder is synced
// so the rename itself survives a power cut. A crash or a full disk at any
// point leaves either the old contents or the new ones. A temporary file that
// a crash left behind is removed by the next replace.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zapper {

// True once the new contents are in place and synced; false with a message
// saying which step failed and why, the old file (if any) left as it was.
bool ReplaceWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                      std::string& error);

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
FileRead ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace zapper
