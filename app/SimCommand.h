#pragma once
// zapper sim: the bot plays a range of levels, each several times, one
// process per run, several at once; writes runs.csv and a balance report
// (plot.svg, summary.txt) into the report folder.
#include <string>
#include <vector>

namespace zapper {

// Its usage text, and the flags that take a value (a new flag goes in both
// and in RunSimCommand's loop).
const char* SimUsage();
const char* SimValueFlags();
int RunSimCommand(const std::vector<std::string>& args);

}  // namespace zapper
