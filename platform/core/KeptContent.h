#pragma once
// Content documents parsed once for the whole process. `zapper sim` parses
// the content before it forks its runs, so every run reads the parent's
// documents (shared, copy-on-write) instead of parsing each file again.
// Until something keeps them, nothing is kept and every world parses its
// own files, as a player's game does.
#include <string>

#include "platform/core/Fields.h"

namespace zapper {

// Parses every .json file in the content folders a world reads by file
// (scenes, templates, materials, audio) under `root`, and keeps them for the
// life of the process. A file that does not parse is not kept: the world
// that reads it parses it itself and reports the fault as it always does.
// Call it before any world asks for a kept document; it is not thread-safe.
void KeepContentDocuments(const std::string& root);

// The kept document of the file at `path` (spelled root + "/" + folder +
// "/" + file, as the content readers spell it), or null.
const Json* KeptContentDocument(const std::string& path);

// Forgets every kept document (tests).
void ForgetKeptContentDocuments();

}  // namespace zapper
