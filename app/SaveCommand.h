#pragma once
// `zapper save show FILE` prints a save file as JSON (core/SaveJson.h);
// `zapper save put FILE` reads that JSON on standard input and replaces FILE
// with the save it describes, atomically. `show` then `put` of a save the
// game wrote gives back the same bytes. For players' support and for testers
// who need a save in a given state.
//
// Exit status (app/ExitStatus.h): 0 done; 2 a usage error; 3 a damaged or
// foreign file, or invalid or too large JSON; 4 a file that cannot be read or
// written. The message names the file and the place; FILE is left as it was.
#include <iosfwd>
#include <string>
#include <vector>

namespace zapper {

const char* SaveUsage();
// args are the words after "save": {"show", FILE} or {"put", FILE}.
int RunSaveCommand(const std::vector<std::string>& args);
int RunSaveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace zapper
