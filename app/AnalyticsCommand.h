#pragma once
// zapper analytics [--data-dir DIR] summary | export FILE.csv
//   summary: events counted by name, the level funnel (starts and wins per
//            level) and the ad revenue per format;
//   export:  every event as one CSV row.
#include <string>
#include <vector>

namespace zapper {

const char* AnalyticsUsage();
// `args` are the words after "analytics"; returns the exit status (2 for a
// bad command line, 1 when the store cannot be read or the file written).
int RunAnalyticsCommand(const std::vector<std::string>& args);

}  // namespace zapper
