#pragma once
// The executable's command line. Parsing never exits: it returns the options
// or the message to print (with kExitUsage).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/TouchScript.h"

namespace zapper {

// About 46 hours of play at 60 frames a second.
inline constexpr int kMaxFrames = 10'000'000;

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool stateHash = false;
    std::string scene = "Load";
    int frames = 600;
    uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    // The window, screenshots, and the screen of a headless run.
    int width = 540;  // pixels, portrait by default
    int height = 960;
    bool fullscreen = false;
    // Pixels along the screen's left, top, right and bottom edges that a
    // notch or a home bar covers (--safe-area), kept clear of controls.
    int safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
    // The 3D scene's share of the screen, 0.25..1; unset: chosen from frame
    // times in a window, full in screenshots.
    std::optional<float> renderScale;
    std::optional<std::string> screenshot;  // write this PNG after `frames` fixed frames
    bool framesGiven = false;               // --frames was on the command line
    std::vector<TouchStep> touches;         // --touch, headless and screenshots only
};

struct UsageError {
    std::string message;
};

std::variant<Options, UsageError> ParseCommandLine(const std::vector<std::string>& args);
// The options of a game run, for the usage text; the ones that take a value.
const char* PlayOptionsText();
const char* PlayValueFlags();

// The flags a command's parser has met, so a flag given twice is refused
// (the second would silently win). Call Repeated(arg) on every word the
// parser takes as a flag, before its value; words not starting with "--"
// and the repeatable flags are never repeated.
class FlagSet {
  public:
    explicit FlagSet(std::vector<std::string> repeatable = {});
    // The message for a flag met before ("--seed is given twice"), else "".
    std::string Repeated(const std::string& arg);

  private:
    std::vector<std::string> repeatable_;
    std::vector<std::string> seen_;
};

// True when the whole of `text` is one number in the classic locale; a '+' or
// white space in front is refused. On false, `out` may hold a partial value.
// The integer form is built for int and uint64_t only.
template <class T>
bool ParseNumber(const std::string& text, T& out);
bool ParseNumber(const std::string& text, double& out);

}  // namespace zapper
