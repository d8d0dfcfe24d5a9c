#include "app/SimReport.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/CsvField.h"

namespace zapper {

namespace {

const char* const kKinds[4] = {"ground", "fly", "speaker", "summoner"};

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

struct LevelStats {
    int runs = 0, wins = 0;
    double seconds = 0;                 // sum over all runs
    std::map<std::string, int> causes;  // of the losses
    double rate() const { return runs ? double(wins) / runs : 0; }
    double mean() const { return runs ? seconds / runs : 0; }
};

std::map<int, LevelStats> ByLevel(const std::vector<SimRun>& runs) {
    std::map<int, LevelStats> out;
    for (const SimRun& r : runs) {
        LevelStats& s = out[r.level];
        ++s.runs;
        s.wins += r.result.won;
        s.seconds += r.result.seconds;
        if (!r.result.won) ++s.causes[r.result.cause];
    }
    return out;
}

}  // namespace

void WriteRunsCsv(std::ostream& out, const std::vector<SimRun>& runs) {
    out << "level,seed,result,cause,simulated_seconds,rooms_cleared";
    for (int p = 0; p < kPowerCount; ++p) out << ",presses_" << PowerColumnName(Power(p));
    for (const char* k : kKinds) out << ",robots_" << k;
    out << ",peak_rss_kib\n";
    for (const SimRun& r : runs) {
        out << r.level << ',' << r.seed << ',' << (r.result.won ? "won" : "lost") << ','
            << CsvField(r.result.cause) << ',' << Fixed(r.result.seconds, 2) << ','
            << r.result.roomsCleared;
        for (int p = 0; p < kPowerCount; ++p) out << ',' << r.result.taps[p];
        for (int k = 0; k < 4; ++k) out << ',' << r.result.robots[k];
        out << ',' << r.peakKiB << '\n';
    }
}

void WritePlotSvg(std::ostream& out, const std::vector<SimRun>& runs,
                  const std::vector<bool>& boss) {
    const std::map<int, LevelStats> levels = ByLevel(runs);
    if (levels.empty()) return;
    const int first = levels.begin()->first, last = levels.rbegin()->first;
    double maxTime = 1;
    for (const auto& [n, s] : levels) maxTime = std::max(maxTime, s.mean());
    const double left = 60, right = 60, top = 40, plotH = 300, bottom = 60;
    const int count = last - first + 1;
    const double step = std::max(4.0, 1100.0 / count);
    const double width = left + right + step * count, height = top + plotH + bottom;
    auto x = [&](int level) { return left + step * (level - first); };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Fixed(width, 0) << "\" height=\""
        << Fixed(height, 0) << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left
        << "\" y=\"20\" font-size=\"14\">Win rate (bars) and mean simulated "
           "time (line) per level, levels "
        << first << "-" << last << "; boss levels in purple</text>\n";
    // Axes: win rate on the left, seconds on the right.
    out << "<line x1=\"" << left << "\" y1=\"" << top << "\" x2=\"" << left << "\" y2=\""
        << top + plotH << "\" stroke=\"black\"/>\n"
        << "<line x1=\"" << left << "\" y1=\"" << top + plotH << "\" x2=\"" << width - right
        << "\" y2=\"" << top + plotH << "\" stroke=\"black\"/>\n";
    for (int pct = 0; pct <= 100; pct += 25) {
        const double y = top + plotH * (1 - pct / 100.0);
        out << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(y + 4, 1) << "\" text-anchor=\"end\">"
            << pct << "%</text>\n"
            << "<text x=\"" << Fixed(width - right + 6, 1) << "\" y=\"" << Fixed(y + 4, 1) << "\">"
            << Fixed(maxTime * pct / 100.0, 0) << " s</text>\n";
    }
    for (const auto& [n, s] : levels) {
        const double h = plotH * s.rate();
        const bool isBoss = n >= 0 && size_t(n) < boss.size() && boss[size_t(n)];
        const char* fill = s.wins == 0 ? "#d62728" : isBoss ? "#9467bd" : "#2ca02c";
        out << "<rect x=\"" << Fixed(x(n) + step * 0.1, 1) << "\" y=\"" << Fixed(top + plotH - h, 1)
            << "\" width=\"" << Fixed(step * 0.8, 1) << "\" height=\"" << Fixed(std::max(h, 1.0), 1)
            << "\" fill=\"" << fill << "\"><title>Level " << n << ": won " << s.wins << " of "
            << s.runs << ", mean " << Fixed(s.mean(), 1) << " s</title></rect>\n";
    }
    out << "<polyline fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"1.5\" points=\"";
    for (const auto& [n, s] : levels)
        out << Fixed(x(n) + step / 2, 1) << ',' << Fixed(top + plotH * (1 - s.mean() / maxTime), 1)
            << ' ';
    out << "\"/>\n";
    const int tick = count <= 30 ? 1 : count <= 100 ? 10 : 24;
    for (int n = first; n <= last; ++n)
        if (n == first || n % tick == 0)
            out << "<text x=\"" << Fixed(x(n) + step / 2, 1) << "\" y=\"" << top + plotH + 16
                << "\" text-anchor=\"middle\">" << n << "</text>\n";
    out << "<text x=\"" << Fixed(width / 2, 1) << "\" y=\"" << top + plotH + 40
        << "\" text-anchor=\"middle\">level</text>\n</svg>\n";
}

int WriteSummary(std::ostream& out, const std::vector<SimRun>& runs) {
    const std::map<int, LevelStats> levels = ByLevel(runs);
    int wins = 0;
    double seconds = 0;
    for (const SimRun& r : runs) {
        wins += r.result.won;
        seconds += r.result.seconds;
    }
    out << "Runs: " << runs.size() << " over " << levels.size() << " levels; won " << wins << " ("
        << Fixed(runs.empty() ? 0 : 100.0 * wins / runs.size(), 1) << " %), mean "
        << Fixed(runs.empty() ? 0 : seconds / runs.size(), 1) << " simulated seconds a run.\n";
    int never = 0;
    std::string neverList;
    for (const auto& [n, s] : levels)
        if (s.wins == 0) {
            ++never;
            neverList += "  Level " + std::to_string(n) + ":";
            for (const auto& [cause, c] : s.causes)
                neverList += " " + cause + " (" + std::to_string(c) + ")";
            neverList += "\n";
        }
    if (never)
        out << "Levels the bot could not win (" << never << "):\n" << neverList;
    else
        out << "The bot won every level at least once.\n";
    // Hardest: lowest win rate, then longest time; easiest the other way.
    std::vector<std::pair<int, LevelStats>> sorted(levels.begin(), levels.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.second.rate() != b.second.rate()) return a.second.rate() < b.second.rate();
        if (a.second.mean() != b.second.mean()) return a.second.mean() > b.second.mean();
        return a.first < b.first;
    });
    auto line = [&](const std::pair<int, LevelStats>& e) {
        out << "  Level " << e.first << ": won " << e.second.wins << " of " << e.second.runs
            << ", mean " << Fixed(e.second.mean(), 1) << " s\n";
    };
    const size_t shown = std::min<size_t>(5, sorted.size());
    out << "Hardest levels:\n";
    for (size_t i = 0; i < shown; ++i) line(sorted[i]);
    out << "Easiest levels:\n";
    for (size_t i = 0; i < shown; ++i) line(sorted[sorted.size() - 1 - i]);
    return never;
}

}  // namespace zapper
