#pragma once
// The balance report of a simulation: the runs as CSV, a plot of the win
// rate and the mean time per level, and a short text summary.
#include <ostream>
#include <string>
#include <vector>

#include "bot/LevelRun.h"

namespace zapper {

struct SimRun {
    int level = 0;
    uint64_t seed = 0;
    RunResult result;
    long peakKiB = 0;  // the run's peak resident memory
};

void WriteRunsCsv(std::ostream& out, const std::vector<SimRun>& runs);
void WritePlotSvg(std::ostream& out, const std::vector<SimRun>& runs,
                  const std::vector<bool>& boss);
// Returns the number of levels never won.
int WriteSummary(std::ostream& out, const std::vector<SimRun>& runs);

}  // namespace zapper
