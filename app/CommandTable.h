#pragma once
// The executable's verbs: one table that both dispatches the words after
// `zapper` and writes what `zapper --help` says about them, so a command
// cannot run without being listed or be listed without running.
//
// The rules every command shares are kept here too: `--help` (or -h)
// anywhere after a verb prints that command's usage on standard output and
// exits 0; `--version` prints the version; options given before the verb
// go to it as if given after it (`zapper --data-dir D analytics summary`).
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zapper {

struct Command {
    const char* name;      // the verb
    const char* synopsis;  // its lines in `zapper --help`
    // The flags that take a value, space-separated ("--levels --jobs"), so a
    // value before the verb is not taken for the verb itself.
    const char* valueFlags;
    const char* (*usage)();  // the command's own --help text
    int (*run)(const std::vector<std::string>& args);
};

std::span<const Command> Commands();
const Command* FindCommand(std::string_view name);

// What `zapper --help` prints: the ways to play, every command of the
// table, the options and the exit statuses.
const char* UsageText();
// "zapper 0.1.0\n", from the build's project version.
const char* VersionText();

// The whole of main(): dispatches to a command or plays.
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace zapper
