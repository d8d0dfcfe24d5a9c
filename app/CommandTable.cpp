/*
 * Turns the words after `zapper` into one action and an exit status. RunCommandLine asks VerbAt
 * for the position of a command name; with none, Play parses every word as game options and picks
 * a way to run. Otherwise the verb is cut out and the remaining words go to that command's run
 * function, unless one of them asks for help. The kCommands table feeds the dispatch, the verb
 * search and the usage text alike, so a new entry reaches all three.
 */
#include "app/CommandTable.h"

#include <cstdio>
#include <sstream>
#include <variant>

#include "app/AnalyticsCommand.h"
#include "app/BrowserMain.h"
#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/FrontEnd.h"
#include "app/Headless.h"
#include "app/LevelsCommand.h"
#include "app/SaveCommand.h"
#include "app/Screenshot.h"
#ifndef __EMSCRIPTEN__
#include "app/SimCommand.h"
#endif

#ifndef ZAPPER_VERSION
#error "ZAPPER_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace zapper {

namespace {

// The order here is the order in the usage text. A value flag left out of an entry makes VerbAt
// read that flag's value as the verb when it comes first.
const Command kCommands[] = {
    {"save",
     "  zapper save show FILE         print a save file as JSON\n"
     "  zapper save put FILE          write a save file from JSON on standard input\n",
     "", &SaveUsage, [](const std::vector<std::string>& a) { return RunSaveCommand(a); }},
    {"levels",
     "  zapper levels check [FROM-TO] check the level scenes (default 1-216)\n"
     "  zapper levels show N          print the scene of \"Level N\" as the game loads it\n",
     "--content-dir", &LevelsUsage, &RunLevelsCommand},
#ifndef __EMSCRIPTEN__
    // A page has one process: the bot's runs each need one of their own.
    {"sim",
     "  zapper sim --levels FROM-TO   the bot plays the levels headless and writes a report\n",
     SimValueFlags(), &SimUsage, &RunSimCommand},
#endif
    {"analytics",
     "  zapper analytics summary      events by name, the level funnel and ad revenue\n"
     "  zapper analytics export FILE.csv\n"
     "                                every analytics event as one CSV row\n",
     "--data-dir", &AnalyticsUsage, &RunAnalyticsCommand},
};

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// Matches whole words, so "--level" does not match "--levels"; an empty list matches nothing.
bool TakesValue(std::string_view flags, const std::string& arg) {
    std::istringstream words{std::string(flags)};
    for (std::string w; words >> w;)
        if (w == arg) return true;
    return false;
}

// Where the verb is: the first word that is not a flag or a flag's value,
// when it names a command; args.size() when there is none.
size_t VerbAt(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.starts_with("-")) {
            bool value = TakesValue(PlayValueFlags(), a);
            // The verb is not known yet, so the value flags of every command count. With
            // `--data-dir D analytics summary`, index 0 takes a value, D is skipped and 2 is
            // returned.
            for (const Command& c : kCommands) value = value || TakesValue(c.valueFlags, a);
            if (value) ++i;
            continue;
        }
        // Only the first plain word is tried: an unknown one ends the search, and the whole line
        // goes to Play.
        return FindCommand(a) ? i : args.size();
    }
    return args.size();
}

int Play(const std::vector<std::string>& args) {
    auto parsed = ParseCommandLine(args);
    if (auto* error = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "zapper: %s\n(see zapper --help)\n", error->message.c_str());
        return kExitUsage;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return kExitOk;
    }
    if (options.version) {
        std::fputs(VersionText(), stdout);
        return kExitOk;
    }
    // Tested before headless, so a screenshot wins when both are given.
    if (options.screenshot) return RunScreenshot(options);
#ifdef __EMSCRIPTEN__
    if (!options.headless) return RunBrowser(options);
#else
    if (!options.headless) return RunWindow(options);
#endif
    return RunHeadless(options);
}

}  // namespace

std::span<const Command> Commands() {
    return kCommands;
}

const Command* FindCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

const char* VersionText() {
    return "zapper " ZAPPER_VERSION "\n";
}

const char* UsageText() {
    // Built on the first call and kept for the life of the process, so the returned pointer stays
    // valid.
    static const std::string text = [] {
        std::string t =
            "Usage:\n"
            "  zapper [options]              play in a window (drag to look, click or tap a "
            "button)\n"
            "  zapper --headless [options]   play without a window and print the log\n"
            "  zapper --screenshot FILE.png [options]\n"
            "                                render N frames offscreen and write the last as a "
            "PNG\n";
        for (const Command& c : kCommands) t += c.synopsis;
        t += "  zapper --help | --version\n"
             "  zapper COMMAND --help         what a command takes\n\n";
        t += PlayOptionsText();
        t += "\n"
             "Options may come before or after a command's name; each may be given once\n"
             "(--touch as often as needed).\n"
             "\n"
             "Exit status: 0 done, 1 the game cannot start (its content did not load, or\n"
             "another game uses the data folder), 2 a bad flag or value, 3 a damaged or\n"
             "foreign save, 4 a file that cannot be read or written.\n";
        return t;
    }();
    return text.c_str();
}

int RunCommandLine(const std::vector<std::string>& args) {
    const size_t verb = VerbAt(args);
    if (verb == args.size()) return Play(args);
    // Never null: VerbAt returns an index below args.size() only for a word FindCommand knows.
    const Command& command = *FindCommand(args[verb]);
    // Words before the verb come first, then those after it: `--data-dir D analytics summary`
    // gives `--data-dir D summary`.
    std::vector<std::string> rest(args.begin(), args.begin() + long(verb));
    rest.insert(rest.end(), args.begin() + long(verb) + 1, args.end());
    // Help wins wherever it stands, even before the verb or as a flag's value, and the command
    // does not run. `--version` beside a verb is passed on to the command.
    for (const std::string& a : rest)
        if (IsHelp(a)) {
            std::fputs(command.usage(), stdout);
            return kExitOk;
        }
    return command.run(rest);
}

}  // namespace zapper
