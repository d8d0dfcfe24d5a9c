#pragma once
// The balance report of a simulation: the runs as CSV (a row as each run
// ends), a plot of the win rate and the mean time of won runs per level (a
// line per skill), and a text summary per skill: win rates by block of
// levels, the boss levels against their neighbours, and each power's taps
// and the rooms it helped clear.
#include <ostream>
#include <string>
#include <vector>

#include "bot/LevelRun.h"

namespace zapper {

struct SimRun {
    int level = 0;
    uint64_t seed = 0;
    std::string skill = "expert";
    RunResult result;
    long peakKiB = 0;  // the run's peak resident memory
};

void WriteRunsCsvHeader(std::ostream& out);
void WriteRunsCsvRow(std::ostream& out, const SimRun& run);
// `partial`: empty for a finished simulation, else why it stopped early.
void WritePlotSvg(std::ostream& out, const std::vector<SimRun>& runs, const std::vector<bool>& boss,
                  const std::string& partial = {});
// Returns the number of levels no skill ever won.
int WriteSummary(std::ostream& out, const std::vector<SimRun>& runs, const std::vector<bool>& boss,
                 const std::string& partial = {});

}  // namespace zapper
