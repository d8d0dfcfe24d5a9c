/*
 * Turns the results of simulated runs into CSV rows, an SVG plot and a text summary, all written
 * to streams the caller opens and checks. The CSV header and row writers are tied together by
 * column order alone, so a change to one needs the same change in the other. The plot and the
 * summary regroup the flat list of runs through BySkill into tallies per skill and level, and take
 * their rates and means from these. Nothing is kept between calls. A non-empty `partial` text
 * marks the plot and the summary as covering an unfinished simulation.
 */
#include "app/SimReport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "app/CsvField.h"

namespace zapper {

namespace {

// Column names for RunResult::robots, matched by index: the header walks this array while the row
// writes robots[0] to robots[3], so a new kind has to be added in both places.
const char* const kKinds[4] = {"ground", "fly", "speaker", "summoner"};

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// BySkill creates an entry when it meets a run, so a stored tally has at least one run. A mean of
// 0 can stand for no win at all, which is why the time plot tests `wins` before it draws a point.
struct LevelStats {
    int runs = 0, wins = 0;
    double wonSeconds = 0;              // over won runs only
    std::map<std::string, int> causes;  // of the losses
    // The cast keeps this from being an integer division: 3 wins in 4 runs give 0.75, not 0.
    double rate() const { return runs ? double(wins) / runs : 0; }
    double meanWon() const { return wins ? wonSeconds / wins : 0; }
};

using Levels = std::map<int, LevelStats>;

// By skill, in the order the skills first come up, then by level.
std::vector<std::pair<std::string, Levels>> BySkill(const std::vector<SimRun>& runs) {
    // A vector rather than a map keeps the first-seen order, which then decides each skill's
    // colour, strip and legend place.
    std::vector<std::pair<std::string, Levels>> out;
    for (const SimRun& r : runs) {
        auto it =
            std::find_if(out.begin(), out.end(), [&](const auto& s) { return s.first == r.skill; });
        // Adding to the vector may move its elements, so `it` is taken afresh from what insert
        // returns.
        if (it == out.end()) it = out.insert(out.end(), {r.skill, {}});
        LevelStats& s = it->second[r.level];
        ++s.runs;
        s.wins += r.result.won;
        if (r.result.won)
            s.wonSeconds += r.result.seconds;
        else
            ++s.causes[r.result.cause];
    }
    return out;
}

// `boss` is indexed by level number; a level outside it counts as an ordinary one.
bool IsBoss(const std::vector<bool>& boss, int n) {
    return n >= 0 && size_t(n) < boss.size() && boss[size_t(n)];
}

// Novice, casual, expert, then any other skill.
const char* SkillColour(size_t index) {
    // The index is the skill's place among those present in the runs, not tied to its name. The
    // sixth skill gets the first colour again; the 5 must match the length of the array.
    static const char* kColours[] = {"#ff7f0e", "#1f77b4", "#2ca02c", "#8c564b", "#e377c2"};
    return kColours[index % 5];
}

}  // namespace

void WriteRunsCsvHeader(std::ostream& out) {
    out << "level,seed,skill,result,cause,simulated_seconds,rooms_cleared,world_hash";
    // The presses_ columns are filled from RunResult::spent and the taps_ columns from
    // RunResult::taps; the three groups follow each other in the same order as in WriteRunsCsvRow.
    for (int p = 0; p < kPowerCount; ++p) out << ",presses_" << PowerColumnName(Power(p));
    for (int p = 0; p < kPowerCount; ++p) out << ",taps_" << PowerColumnName(Power(p));
    for (int p = 0; p < kPowerCount; ++p) out << ",rooms_helped_" << PowerColumnName(Power(p));
    for (const char* k : kKinds) out << ",robots_" << k;
    out << ",peak_rss_kib\n";
}

void WriteRunsCsvRow(std::ostream& out, const SimRun& r) {
    // Sixteen hex digits and the terminating zero. Padding keeps the width fixed: a hash of 255 is
    // written as 00000000000000ff.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", (unsigned long long)r.result.stateHash);
    // Skill and cause are free text (a cause can carry an exception's message), so they go through
    // CsvField; the other fields are numbers or fixed words.
    out << r.level << ',' << r.seed << ',' << CsvField(r.skill) << ','
        << (r.result.won ? "won" : "lost") << ',' << CsvField(r.result.cause) << ','
        << Fixed(r.result.seconds, 2) << ',' << r.result.roomsCleared << ',' << hash;
    for (int p = 0; p < kPowerCount; ++p) out << ',' << r.result.spent[p];
    for (int p = 0; p < kPowerCount; ++p) out << ',' << r.result.taps[p];
    for (int p = 0; p < kPowerCount; ++p) out << ',' << r.result.roomsHelped[p];
    for (int k = 0; k < 4; ++k) out << ',' << r.result.robots[k];
    out << ',' << r.peakKiB << '\n';
}

void WritePlotSvg(std::ostream& out, const std::vector<SimRun>& runs, const std::vector<bool>& boss,
                  const std::string& partial) {
    const auto skills = BySkill(runs);
    // 0 stands for no level seen yet, so this counts on level numbers starting at 1.
    int first = 0, last = 0;
    for (const SimRun& r : runs) {
        if (first == 0 || r.level < first) first = r.level;
        last = std::max(last, r.level);
    }
    const double left = 60, right = 60, top = 50, rateH = 260, gap = 30, timeH = 160;
    const double stripH = 12;  // one strip of never-won marks per skill
    const double stripsTop = top + rateH + 24;
    // The time panel moves down by one strip per skill: with three skills the strips start at 334
    // and this panel at 334 + 36 + 40 = 410.
    const double timeTop = stripsTop + stripH * double(skills.size()) + gap + 10;
    const double bottom = 70;
    const int count = std::max(1, last - first + 1);
    // The columns share 1100 units but get no narrower than 4, so beyond 275 levels the plot grows
    // wider instead. For 216 levels a step is about 5.1 and the whole width 1220.
    const double step = std::max(4.0, 1100.0 / count);
    const double width = left + right + step * count, height = timeTop + timeH + bottom;
    // The middle of a level's column; the shading and the red marks step back from it to find
    // their left edge.
    auto x = [&](int level) { return left + step * (level - first) + step / 2; };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Fixed(width, 0) << "\" height=\""
        << Fixed(height, 0) << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"20\" font-size=\"14\">"
        << (partial.empty() ? "" : "PARTIAL: ")
        << "Win rate per level and skill; boss levels shaded; levels never won marked in red; "
           "mean time of won runs below</text>\n";
    if (!partial.empty())
        out << "<text x=\"" << left << "\" y=\"36\" fill=\"#d62728\">" << partial << "</text>\n";
    // With no finished run there is nothing to scale or draw, so the document is closed here,
    // still carrying its title and the partial note.
    if (runs.empty()) {
        out << "</svg>\n";
        return;
    }
    // Boss levels: a shaded column through both panels.
    for (int n = first; n <= last; ++n)
        if (IsBoss(boss, n))
            out << "<rect x=\"" << Fixed(x(n) - step / 2, 1) << "\" y=\"" << top << "\" width=\""
                << Fixed(step, 1) << "\" height=\"" << Fixed(timeTop + timeH - top, 1)
                << "\" fill=\"#e8e0f4\"><title>Level " << n << " (boss)</title></rect>\n";
    auto axes = [&](double y0, double h, const std::string& label) {
        out << "<line x1=\"" << left << "\" y1=\"" << y0 << "\" x2=\"" << left << "\" y2=\""
            << y0 + h << "\" stroke=\"black\"/>\n"
            << "<line x1=\"" << left << "\" y1=\"" << y0 + h << "\" x2=\"" << width - right
            << "\" y2=\"" << y0 + h << "\" stroke=\"black\"/>\n"
            << "<text x=\"" << left - 50 << "\" y=\"" << y0 - 6 << "\">" << label << "</text>\n";
    };
    axes(top, rateH, "won");
    for (int pct = 0; pct <= 100; pct += 25) {
        // SVG counts y downwards, hence the 1 minus: 100 % lies at 50, 75 % at 115 and 0 % at 310.
        const double y = top + rateH * (1 - pct / 100.0);
        out << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(y + 4, 1) << "\" text-anchor=\"end\">"
            << pct << "%</text>\n"
            << "<line x1=\"" << left << "\" y1=\"" << Fixed(y, 1) << "\" x2=\"" << width - right
            << "\" y2=\"" << Fixed(y, 1) << "\" stroke=\"#ddd\"/>\n";
    }
    // One scale for all skills, so their lines can be compared. Starting at 1 keeps the division
    // by maxTime below valid when no run was won.
    double maxTime = 1;
    for (const auto& [skill, levels] : skills)
        for (const auto& [n, s] : levels) maxTime = std::max(maxTime, s.meanWon());
    axes(timeTop, timeH, "seconds");
    for (int part = 0; part <= 4; ++part) {
        const double y = timeTop + timeH * (1 - part / 4.0);
        out << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(y + 4, 1) << "\" text-anchor=\"end\">"
            << Fixed(maxTime * part / 4.0, 0) << "</text>\n";
    }
    for (size_t k = 0; k < skills.size(); ++k) {
        const auto& [skill, levels] = skills[k];
        const char* colour = SkillColour(k);
        // Win rate: one line through every level played.
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.5\" points=\"";
        // The map is sorted by level, so the points run from left to right. A level without runs
        // has no entry, and the line passes straight over it.
        for (const auto& [n, s] : levels)
            out << Fixed(x(n), 1) << ',' << Fixed(top + rateH * (1 - s.rate()), 1) << ' ';
        out << "\"><title>" << skill << "</title></polyline>\n";
        // Never won: a red mark the height of the strip, on the skill's own strip.
        const double stripY = stripsTop + stripH * double(k);
        out << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(stripY + 9, 1)
            << "\" text-anchor=\"end\" fill=\"" << colour << "\">" << skill << "</text>\n";
        for (const auto& [n, s] : levels)
            if (s.wins == 0)
                out << "<rect x=\"" << Fixed(x(n) - step * 0.4, 1) << "\" y=\"" << Fixed(stripY, 1)
                    << "\" width=\"" << Fixed(std::max(step * 0.8, 2.0), 1) << "\" height=\""
                    << stripH - 2 << "\" fill=\"#d62728\"><title>Level " << n << ": " << skill
                    << " never won in " << s.runs << " runs</title></rect>\n";
        // Time over won runs only: the line breaks where a level was never won.
        bool open = false;
        // `open` tells whether a polyline's points attribute is still unfinished. With wins on
        // levels 1, 2, 4 and 5 but none on 3, the first line is closed at 3 and a second one
        // starts at 4.
        for (const auto& [n, s] : levels) {
            if (s.wins == 0) {
                if (open) out << "\"/>\n";
                open = false;
                continue;
            }
            if (!open)
                out << "<polyline fill=\"none\" stroke=\"" << colour
                    << "\" stroke-width=\"1.2\" points=\"";
            open = true;
            out << Fixed(x(n), 1) << ',' << Fixed(timeTop + timeH * (1 - s.meanWon() / maxTime), 1)
                << ' ';
        }
        // Closes the last line, unless the skill's last level had no win and the loop closed it
        // already.
        if (open) out << "\"/>\n";
        // Legend.
        const double lx = left + 10 + 110 * double(k);
        out << "<rect x=\"" << Fixed(lx, 1) << "\" y=\"" << top + 6
            << "\" width=\"14\" height=\"4\" "
            << "fill=\"" << colour << "\"/><text x=\"" << Fixed(lx + 18, 1) << "\" y=\"" << top + 12
            << "\">" << skill << "</text>\n";
    }
    // Labels thin out as levels grow: each one up to 30, tens up to 100, then multiples of 24, the
    // block length of the summary. The first level is labelled in any case, so 1 to 216 shows 1,
    // 24, 48 and so on to 216.
    const int tick = count <= 30 ? 1 : count <= 100 ? 10 : 24;
    for (int n = first; n <= last; ++n)
        if (n == first || n % tick == 0)
            out << "<text x=\"" << Fixed(x(n), 1) << "\" y=\"" << timeTop + timeH + 16
                << "\" text-anchor=\"middle\">" << n << "</text>\n";
    out << "<text x=\"" << Fixed(width / 2, 1) << "\" y=\"" << timeTop + timeH + 40
        << "\" text-anchor=\"middle\">level</text>\n</svg>\n";
}

// Returns how many of the played levels no skill won; RunSimCommand turns a count above zero into
// exit status 1 when the simulation was complete.
int WriteSummary(std::ostream& out, const std::vector<SimRun>& runs, const std::vector<bool>& boss,
                 const std::string& partial) {
    if (!partial.empty()) out << "PARTIAL: " << partial << "\n";
    const auto skills = BySkill(runs);
    int wins = 0;
    for (const SimRun& r : runs) wins += r.result.won;
    out << "Runs: " << runs.size() << "; won " << wins << " ("
        << Fixed(runs.empty() ? 0 : 100.0 * wins / runs.size(), 1) << " %).\n";
    // These sets span all skills: a win by any one of them takes a level off the final count,
    // though it may still be listed as never won under another skill.
    std::set<int> everWon, played;
    for (const SimRun& r : runs) {
        played.insert(r.level);
        if (r.result.won) everWon.insert(r.level);
    }
    for (const auto& [skill, levels] : skills) {
        int skillRuns = 0, skillWins = 0;
        for (const auto& [n, s] : levels) {
            skillRuns += s.runs;
            skillWins += s.wins;
        }
        out << "\nSkill " << skill << ": " << skillRuns << " runs over " << levels.size()
            << " levels, won " << Fixed(skillRuns ? 100.0 * skillWins / skillRuns : 0, 1)
            << " %.\n";
        // Win rate over a span of levels, of the runs played in it.
        auto span = [&](int from, int to) {
            int r = 0, w = 0;
            // Both ends are included. Levels that were not played add nothing, and a span without
            // runs gives 0 and 0, which `line` leaves out.
            for (auto it = levels.lower_bound(from); it != levels.end() && it->first <= to; ++it) {
                r += it->second.runs;
                w += it->second.wins;
            }
            return std::make_pair(r, w);
        };
        out << "  Won by block of levels:\n";
        // BySkill adds a skill together with its first level, so the map is not empty here.
        const int first = levels.begin()->first, last = levels.rbegin()->first;
        std::pair<int, int> shown{0, 0};
        auto line = [&](int from, int to) {
            const auto [r, w] = span(from, to);
            // Short ranges make the spans coincide: for levels 1 to 10 the second span and the
            // first block are both 1-10, and the repeat is dropped.
            if (std::make_pair(from, to) == shown) return;
            shown = {from, to};
            if (r)
                out << "    levels " << from << "-" << to << ": " << Fixed(100.0 * w / r, 1)
                    << " % of " << r << " runs\n";
        };
        if (first <= 3) line(first, std::min(last, 3));
        if (first <= 10 && last > 3) line(first, std::min(last, 10));
        // Integer division finds the start of the block that holds `first`: for 30, 29 / 24 * 24 +
        // 1 is 25. The block is then cut to the levels played, so it is shown as 30-48 if they
        // reach that far.
        for (int from = (first - 1) / 24 * 24 + 1; from <= last; from += 24)
            line(std::max(from, first), std::min(from + 23, last));
        // The saw-tooth: a boss level below the mean of the levels around it,
        // the level after it above the boss level.
        int bosses = 0, below = 0, after = 0;
        std::string off;
        for (const auto& [n, s] : levels) {
            if (!IsBoss(boss, n)) continue;
            auto before = levels.find(n - 1), next = levels.find(n + 1);
            // A boss level counts when this skill played both neighbours; one at the edge of the
            // range has nothing to be compared with.
            if (before == levels.end() || next == levels.end()) continue;
            ++bosses;
            const double mean = (before->second.rate() + next->second.rate()) / 2;
            // Both comparisons are strict, so equal rates count as off the saw-tooth. Rates of 80,
            // 50 and 70 % fit it: 50 is below the mean of 75, and 70 is above 50.
            const bool isBelow = s.rate()<mean, isAbove = next->second.rate()> s.rate();
            below += isBelow;
            after += isAbove;
            if (!isBelow || !isAbove)
                off += std::string(" ") + std::to_string(n) + " (" +
                       Fixed(100 * before->second.rate(), 0) + "/" + Fixed(100 * s.rate(), 0) +
                       "/" + Fixed(100 * next->second.rate(), 0) + " %)";
        }
        if (bosses)
            out << "  Boss levels below the mean of their neighbours: " << below << " of " << bosses
                << "; the level after a boss above the boss: " << after << " of " << bosses << "\n"
                << (off.empty() ? "" : "    off the saw-tooth (before/boss/after):" + off + "\n");
        // Powers: taps, and the share of the rooms cleared they helped clear.
        int taps[kPowerCount] = {}, helped[kPowerCount] = {}, cleared = 0;
        // The tallies per level hold no power counts, so the runs themselves are gone through
        // again for this skill.
        for (const SimRun& r : runs) {
            if (r.skill != skill) continue;
            cleared += r.result.roomsCleared;
            for (int p = 0; p < kPowerCount; ++p) {
                taps[p] += r.result.taps[p];
                helped[p] += r.result.roomsHelped[p];
            }
        }
        out << "  Powers (taps, share of the " << cleared << " rooms cleared they helped clear):";
        for (int p = 0; p < kPowerCount; ++p)
            out << (p % 3 ? "; " : "\n    ") << PowerColumnName(Power(p)) << " " << taps[p] << ", "
                << Fixed(cleared ? 100.0 * helped[p] / cleared : 0, 1) << " %";
        out << "\n";
        int never = 0;
        std::string list;
        for (const auto& [n, s] : levels)
            if (s.wins == 0) {
                ++never;
                // The list stops after 40 levels to stay readable, while `never` goes on counting
                // for the heading.
                if (never <= 40) {
                    list += std::string("    Level ") + std::to_string(n) + ":";
                    for (const auto& [cause, c] : s.causes)
                        list += std::string(" ") + cause + " (" + std::to_string(c) + ")";
                    list += "\n";
                }
            }
        if (never)
            out << "  Levels never won (" << never << "):\n"
                << list << (never > 40 ? "    ...\n" : "");
        else
            out << "  Won every level at least once.\n";
        // Total seconds over total wins, so a level weighs by its wins: one win of 10 s and three
        // of 30 s give 25 s, not the 20 s that averaging the two level means would give.
        double wonSeconds = 0;
        for (const auto& [n, s] : levels) wonSeconds += s.wonSeconds;
        out << "  Mean simulated time of a won run: "
            << Fixed(skillWins ? wonSeconds / skillWins : 0, 1) << " s\n";
    }
    // A level enters `everWon` after it has entered `played`, so the difference cannot go below
    // zero.
    const int never = int(played.size() - everWon.size());
    out << "\n"
        << (never ? std::string("Levels no skill won: ") + std::to_string(never)
                  : std::string("Every level was won."))
        << "\n";
    return never;
}

}  // namespace zapper
