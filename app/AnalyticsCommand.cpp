/*
 * Reads the stored analytics events and either prints a summary or writes them as CSV.
 * RunAnalyticsCommand checks the whole command line before it touches the disk, then loads the
 * events into one vector that Summary or Export takes read-only. A failure prints its message to
 * standard error and returns its exit status at once. The output file is opened only after the
 * store has been read, so a store that cannot be read leaves an existing CSV as it was.
 */
#include "app/AnalyticsCommand.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

#include "app/CommandLine.h"
#include "app/CsvField.h"
#include "app/ExitStatus.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/Analytics.h"

namespace zapper {

namespace {

constexpr const char* kUsage =
    "usage: zapper analytics summary [--data-dir DIR]\n"
    "       zapper analytics export FILE.csv [--data-dir DIR]   (FILE.csv - : standard output)\n";

// Returns the status so that callers can write return Usage(...) and end the command in one step.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "zapper analytics: %s\n%s", problem.c_str(), kUsage);
    return kExitUsage;
}

// The level number after a prefix ("start_level_7" -> 7), or -1.
int LevelAfter(const std::string& name, const std::string& prefix) {
    // A bare prefix has no digits, so "start_level_" gives -1 just as an unrelated name does.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) return -1;
    int level = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        // The limit is tested before multiplying: the result is at most 100000000 * 10 + 9 =
        // 1000000009, which fits a 32-bit int.
        if (name[i] < '0' || name[i] > '9' || level > 100000000) return -1;
        level = level * 10 + (name[i] - '0');
    }
    return level;
}

// The first parameter of that name wins; the pointer is good only as long as the event is.
const AnalyticsParameter* Find(const AnalyticsEvent& e, const char* name) {
    for (const auto& p : e.parameters)
        if (p.name == name) return &p;
    return nullptr;
}

std::string ValueText(const AnalyticsParameter& p) {
    if (const std::string* s = std::get_if<std::string>(&p.value)) return *s;
    char buffer[64];
    // 17 significant digits are enough to read the same double back; 0.1 comes out as
    // 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", std::get<double>(p.value));
    return buffer;
}

void Summary(const std::vector<AnalyticsEvent>& events) {
    std::map<std::string, int> counts;
    std::map<int, std::pair<int, int>> funnel;              // level -> (starts, wins)
    std::map<std::string, std::pair<int, double>> revenue;  // format -> (impressions, USD)
    for (const AnalyticsEvent& e : events) {
        ++counts[e.name];
        // A level enters the map on its first start or win with both counts at 0, so one with wins
        // only still prints a row.
        if (int l = LevelAfter(e.name, "start_level_"); l >= 0) ++funnel[l].first;
        if (int l = LevelAfter(e.name, "win_level_"); l >= 0) ++funnel[l].second;
        if (e.name == "ad_impression") {
            const AnalyticsParameter* format = Find(e, "ad_format");
            const AnalyticsParameter* value = Find(e, "value");
            auto& r = revenue[format ? ValueText(*format) : "(none)"];
            ++r.first;
            // An impression without a numeric value is still counted and adds nothing to the
            // revenue.
            if (value)
                if (const double* d = std::get_if<double>(&value->value)) r.second += *d;
        }
    }
    std::printf("%zu events\n\nevents by name:\n", events.size());
    for (const auto& [name, n] : counts) std::printf("  %-28s %8d\n", name.c_str(), n);
    std::printf("\nlevel funnel:\n  %-8s %8s %8s\n", "level", "starts", "wins");
    for (const auto& [level, sw] : funnel)
        std::printf("  %-8d %8d %8d\n", level, sw.first, sw.second);
    std::printf("\nad revenue by format:\n  %-10s %12s %14s\n", "format", "impressions", "USD");
    double total = 0;
    for (const auto& [format, r] : revenue) {
        std::printf("  %-10s %12d %14.6f\n", format.c_str(), r.first, r.second);
        total += r.second;
    }
    std::printf("  %-10s %12s %14.6f\n", "total", "", total);
}

void WriteCsv(const std::vector<AnalyticsEvent>& events, std::ostream& out) {
    out << "id,time,level,install_id,name,parameters\r\n";
    for (const AnalyticsEvent& e : events) {
        std::string params;
        for (size_t i = 0; i < e.parameters.size(); ++i) {
            // Parameters share one field, as in "ad_format=banner;value=0.5".
            if (i) params += ';';
            params += e.parameters[i].name + "=" + ValueText(e.parameters[i]);
        }
        char time[64];
        std::snprintf(time, sizeof time, "%.3f", e.time);
        out << e.id << ',' << time << ',' << e.level << ',' << CsvField(e.installId) << ','
            << CsvField(e.name) << ',' << CsvField(params) << "\r\n";
    }
    // Flushed here so that a failed write shows in the stream before Export tests it.
    out.flush();
}

// "-" is standard output, as tools that write files take it.
bool Export(const std::vector<AnalyticsEvent>& events, const std::string& path) {
    if (path == "-") {
        WriteCsv(events, std::cout);
        return bool(std::cout);
    }
    // Binary mode keeps the "\r\n" row ends as written on every platform; an existing file is
    // emptied.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    WriteCsv(events, out);
    return bool(out);
}

}  // namespace

const char* AnalyticsUsage() {
    return kUsage;
}

int RunAnalyticsCommand(const std::vector<std::string>& args) {
    // --data-dir may come anywhere; the other words are the command and its file.
    std::vector<std::string> words;
    std::filesystem::path folder;
    FlagSet flags;
    for (size_t i = 0; i < args.size(); ++i) {
        if (std::string twice = flags.Repeated(args[i]); !twice.empty()) return Usage(twice);
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return Usage("--data-dir needs a folder");
            // ++i steps over the value, so it is not looked at as an option or a word.
            folder = args[++i];
        } else if (args[i].starts_with("--")) {
            return Usage("unknown option \"" + args[i] + "\"");
        } else {
            // A lone "-" gets here too, since it does not start with "--".
            words.push_back(args[i]);
        }
    }
    size_t i = 0;
    if (i >= words.size()) return Usage("say summary or export FILE.csv");
    const std::string verb = words[i++];
    std::string file;
    if (verb == "export") {
        if (i >= words.size()) return Usage("export needs the CSV file to write");
        file = words[i++];
    } else if (verb != "summary") {
        return Usage("unknown command \"" + verb + "\"");
    }
    // i counts the words used, so words[i] is the first one left over: "x" in "summary x".
    if (i != words.size()) return Usage("unexpected \"" + words[i] + "\"");

    // Only read: a mistyped folder is refused, never made and summed up as empty.
    if (folder.empty()) folder = ChosenDataDirectory();
    std::error_code ec;
    // With ec, a path that cannot be examined counts as no folder instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr,
                     "zapper analytics: no data folder %s (the game keeps its events there "
                     "once it has run)\n",
                     folder.c_str());
        return kExitFileError;
    }
    std::filesystem::path store = Analytics::StoreFileIn(folder);
    std::vector<AnalyticsEvent> events;
    // A folder without a store is no error: events stays empty, the summary shows 0 events and an
    // export holds only the header row.
    if (std::filesystem::exists(store)) {
        std::string error;
        auto db = AnalyticsStore::Open(store, &error);
        if (!db || !db->ReadAll(events, &error)) {
            std::fprintf(stderr, "zapper analytics: cannot read %s: %s\n", store.c_str(),
                         error.c_str());
            return 1;
        }
    }
    if (verb == "summary") {
        std::printf("store: %s\n", store.c_str());
        Summary(events);
        return 0;
    }
    if (!Export(events, file)) {
        std::fprintf(stderr, "zapper analytics: cannot write %s\n", file.c_str());
        return 1;
    }
    // Beside a CSV on standard output, the count goes to the other stream.
    std::fprintf(file == "-" ? stderr : stdout, "%zu events written to %s\n", events.size(),
                 file == "-" ? "standard output" : file.c_str());
    return 0;
}

}  // namespace zapper
