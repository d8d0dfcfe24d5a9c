#pragma once
// zapper levels check [FROM-TO] [--play K]   checks every level scene of the range
//                                 (default 1-216); with --play the expert bot plays each too
// zapper levels show N            prints the scene of level N as the game loads it
#include <string>
#include <vector>

namespace zapper {

const char* LevelsUsage();
int RunLevelsCommand(const std::vector<std::string>& args);

}  // namespace zapper
