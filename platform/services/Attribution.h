#pragma once
// The install-attribution client as the game sees it: a host setting and a
// stable identifier for this install.
//
// The identifier is 128 random bits, written once as 32 lower-case
// hexadecimal digits to "install-id" in the data folder
// (platform/save/DataDirectory.h) and read back on every later run. Two
// processes starting at once agree on one identifier: the first file to be
// linked into place wins. When the folder cannot be written the identifier
// lives for this run only (and the problem is logged once).
// Main thread only.
#include <filesystem>
#include <string>

namespace zapper::Attribution {

// Where the attribution client would report to; kept for the run.
void SetHost(const std::string& hostPrefix, const std::string& hostName);
const std::string& hostPrefix();
const std::string& hostName();

// This install's identifier (created on first use).
const std::string& GetAttributionId();

// The identifier kept in `folder`, created there when missing or damaged.
// Empty when the folder can be neither read nor written.
std::string InstallIdIn(const std::filesystem::path& folder);

// Forgets the cached identifier and host (tests that change the data folder).
void Reset();

}  // namespace zapper::Attribution
