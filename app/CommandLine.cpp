#include "app/CommandLine.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace zapper {

const char* UsageText() {
    return "Usage:\n"
           "  zapper --headless [options]   play without a window and print the log\n"
           "  zapper save show FILE         print a save file as JSON\n"
           "  zapper save put FILE          write a save file from JSON on standard input\n"
           "  zapper --help\n"
           "\n"
           "Options:\n"
           "  --scene NAME         first scene to load (default \"Load\")\n"
           "  --frames N           frames to run, 0 to 10000000 (default 600)\n"
           "  --frame-time S       seconds per frame, above 0 and at most 1 (default 1/60)\n"
           "  --seed S             seed of the random generator, 0 to 18446744073709551615\n"
           "                       (default 1)\n"
           "  --data-dir DIR       where saves live (default $XDG_DATA_HOME/zapper)\n"
           "  --content-dir DIR    scenes and templates (default: the installed content/)\n"
           "  --state-hash         print a hash of the world after the last frame\n"
           "\n"
           "Exit status: 0 done, 1 the game cannot start (its content did not load),\n"
           "2 a bad flag or value, 3 a damaged or foreign save, 4 a file that cannot be\n"
           "read or written.\n";
}

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::variant<Options, UsageError> ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--state-hash") {
            o.stateHash = true;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return UsageError{"--scene needs a scene name"};
            o.scene = v;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0 || o.frames > kMaxFrames)
                return UsageError{"--frames needs a whole number from 0 to " +
                                  std::to_string(kMaxFrames) + ", got '" + v + "'"};
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed))
                return UsageError{"--seed needs a whole number from 0 to " +
                                  std::to_string(UINT64_MAX) + ", got '" + v + "'"};
        } else if (a == "--frame-time") {
            if (!value(v) || !ParseNumber(v, o.frameTime) || !(o.frameTime > 0) || o.frameTime > 1)
                return UsageError{"--frame-time needs seconds above 0 and at most 1, got '" + v +
                                  "'"};
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return UsageError{"--data-dir needs a folder"};
            o.dataDir = v;
        } else if (a == "--content-dir") {
            if (!value(v) || v.empty()) return UsageError{"--content-dir needs a folder"};
            o.contentDir = v;
        } else {
            return UsageError{"unknown option '" + a + "'"};
        }
    }
    return o;
}

}  // namespace zapper
