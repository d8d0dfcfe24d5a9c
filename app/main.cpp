// zapper: the game's executable. See UsageText() for what it takes.
#include <cstdio>
#include <string>
#include <vector>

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

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "save")
        return zapper::RunSaveCommand(std::vector<std::string>(args.begin() + 1, args.end()));
#ifndef __EMSCRIPTEN__
    if (!args.empty() && args[0] == "sim")
        return zapper::RunSimCommand(std::vector<std::string>(args.begin() + 1, args.end()));
#endif
    if (!args.empty() && args[0] == "levels")
        return zapper::RunLevelsCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "analytics")
        return zapper::RunAnalyticsCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    auto parsed = zapper::ParseCommandLine(args);
    if (auto* error = std::get_if<zapper::UsageError>(&parsed)) {
        std::fprintf(stderr, "zapper: %s\n(see zapper --help)\n", error->message.c_str());
        return zapper::kExitUsage;
    }
    const auto& options = std::get<zapper::Options>(parsed);
    if (options.help) {
        std::fputs(zapper::UsageText(), stdout);
        return zapper::kExitOk;
    }
    if (options.screenshot) return zapper::RunScreenshot(options);
#ifdef __EMSCRIPTEN__
    if (!options.headless) return zapper::RunBrowser(options);
#else
    if (!options.headless) return zapper::RunWindow(options);
#endif
    return zapper::RunHeadless(options);
}
