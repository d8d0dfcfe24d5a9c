#pragma once
// The executable's exit statuses, one per kind of failure, so scripts can
// tell them apart. docs/commandline.md lists them.

namespace zapper {

enum ExitStatus : int {
    kExitOk = 0,
    kExitCannotStart = 1,  // the first scene or the game manager did not load (content)
    kExitUsage = 2,        // a bad flag or value on the command line
    kExitBadSave = 3,      // a save file or its JSON is damaged, foreign or too large
    kExitFileError = 4,    // a file could not be read or written
};

}  // namespace zapper
