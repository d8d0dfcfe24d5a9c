/*
 * Turns command-line words into an Options value or one UsageError. ParseCommandLine walks the
 * words once from left to right, lets FlagSet refuse a repeated option, hands values to small
 * parsers and stops at the first problem. Those parsers answer false or nullopt on bad text, and
 * the caller builds the message around that. Rules that join several options wait until the walk
 * is over, because options may come in any order. FlagSet also serves the analytics command, so a
 * change to it reaches both.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

namespace zapper {

// The numbers here are plain text: when a limit or default changes in the parser or in Options,
// this text has to change with it.
const char* PlayOptionsText() {
    return "Options:\n"
           "  --scene NAME         first scene to load (default \"Load\")\n"
           "  --frames N           frames to run, 0 to 10000000 (default 600)\n"
           "  --frame-time S       seconds per frame, above 0 and at most 1 (default 1/60)\n"
           "  --seed S             seed of the random generator, 0 to 18446744073709551615\n"
           "                       (default 1)\n"
           "  --data-dir DIR       where saves and analytics live (default $ZAPPER_DATA_DIR,\n"
           "                       else $XDG_DATA_HOME/zapper, else ~/.local/share/zapper)\n"
           "  --content-dir DIR    scenes and templates (default $ZAPPER_CONTENT_DIR, else\n"
           "                       the content folder installed with the game)\n"
           "  --state-hash         print a hash of the world after the last frame\n"
           "  --size WxH           window, picture or headless screen size in pixels\n"
           "                       (default 540x960)\n"
           "  --fullscreen         fill the screen (window only)\n"
           "  --safe-area L,T,R,B  pixels a notch or home bar covers along the left, top,\n"
           "                       right and bottom edges, kept clear of controls\n"
           "  --render-scale S     draw the 3D scene at S of the screen's width and height,\n"
           "                       0.25 to 1 (default: chosen from frame times in a window,\n"
           "                       1 in a screenshot); the interface is always full size\n"
           "  --touch F:PHASE:X,Y  once F frames have run, a finger goes down, moves or\n"
           "                       comes up (PHASE down, move or up) at X,Y, pixels from\n"
           "                       the top-left; repeatable (headless and screenshots)\n"
           "\n"
           "The window plays until it is closed; --frames limits it only when given.\n";
}

const char* PlayValueFlags() {
    // Every option above that takes a value: a new one goes here too, or a
    // value before a command's name would be taken for the name.
    return "--scene --frames --frame-time --seed --data-dir --content-dir --size --touch "
           "--screenshot --render-scale";
}

FlagSet::FlagSet(std::vector<std::string> repeatable) : repeatable_(std::move(repeatable)) {}

// Returns an empty string when arg is fine, else the message. Only words starting with "-" are
// remembered, so the caller must step over option values, or a value such as "-5" given to two
// options would count as a repeat.
std::string FlagSet::Repeated(const std::string& arg) {
    if (!arg.starts_with("-")) return {};
    for (const std::string& r : repeatable_)
        if (r == arg) return {};
    for (const std::string& s : seen_)
        if (s == arg) return arg + " is given twice";
    seen_.push_back(arg);
    return {};
}

// The whole text must be the number: "12x", an empty text, "+5" and a value too large for T all
// give false. After "12x" out already holds 12, so use it only when the answer is true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
// The template's body is visible only in this file, so each integer type used elsewhere needs its
// line here.
template bool ParseNumber(const std::string&, int&);
template bool ParseNumber(const std::string&, uint64_t&);

// libc++ 13 (the browser build's) has no floating-point from_chars. A stream
// in the classic locale reads the same numbers; a sign or white space in
// front, which from_chars would refuse, is refused here too.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // fail() has to be asked first: once the number has reached the end of the text, peek() itself
    // sets the fail bit. The end test refuses "0.5x".
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    out = value;
    return true;
}

namespace {
// "120:down:270,720": once 120 frames have run, finger down at 270,720.
std::optional<TouchStep> ParseTouchStep(const std::string& text, std::string& why) {
    // Each search starts after the mark before it and a missing mark carries npos along, so one
    // test of comma covers all three. In "120:down:270,720" the marks are at 3, 8 and 12.
    const size_t first = text.find(':');
    const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    const size_t comma = second == std::string::npos ? second : text.find(',', second + 1);
    if (comma == std::string::npos) {
        why = "expected AFTER:PHASE:X,Y (such as 120:down:270,720)";
        return std::nullopt;
    }
    TouchStep step;
    const std::string after = text.substr(0, first);
    if (!ParseNumber(after, step.afterFrames) || step.afterFrames < 0) {
        why = "the frame count '" + after + "' is not a whole number";
        return std::nullopt;
    }
    // Between colons at 3 and 8 lie 8 - 3 - 1 = 4 characters, "down".
    const std::string phase = text.substr(first + 1, second - first - 1);
    if (phase == "down") {
        step.phase = TouchStep::Phase::Down;
    } else if (phase == "move") {
        step.phase = TouchStep::Phase::Move;
    } else if (phase == "up") {
        step.phase = TouchStep::Phase::Up;
    } else {
        why = "the phase '" + phase + "' is not down, move or up";
        return std::nullopt;
    }
    // A second comma stays in the y text, so "270,720,5" is refused. The upper bounds wait for
    // ParseCommandLine, where the screen size is final.
    if (!ParseNumber(text.substr(second + 1, comma - second - 1), step.x) ||
        !ParseNumber(text.substr(comma + 1), step.y) || step.x < 0 || step.y < 0) {
        why = "the point '" + text.substr(second + 1) + "' is not two whole pixels X,Y";
        return std::nullopt;
    }
    return step;
}

// "540x960": both sides from 1 to 16384 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    // Everything after the first x must be one number, so "540x960x2" fails.
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    // Written only after both sides passed, so a refused size leaves the caller's values as they
    // were.
    width = w;
    height = h;
    return true;
}
// "0,141,0,102": four whole pixels from 0 to 16384.
bool ParseInsets(const std::string& text, Options& o) {
    int values[4] = {};
    size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = text.find(',', from);
        // The first three numbers need a comma after them and the fourth must have none: "1,2,3"
        // fails at i = 2 and "1,2,3,4,5" at i = 3.
        if ((i < 3) != (comma != std::string::npos)) return false;
        const std::string part = text.substr(from, i < 3 ? comma - from : std::string::npos);
        if (!ParseNumber(part, values[i]) || values[i] < 0 || values[i] > 16384) return false;
        // After the fourth number comma is npos and this wraps to 0, but the loop ends there.
        from = comma + 1;
    }
    o.safeLeft = values[0];
    o.safeTop = values[1];
    o.safeRight = values[2];
    o.safeBottom = values[3];
    return true;
}
}  // namespace

std::variant<Options, UsageError> ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    FlagSet flags({"--touch", "--help", "-h"});
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (std::string twice = flags.Repeated(a); !twice.empty()) return UsageError{twice};
        // Takes the next word whatever it looks like, so "--scene --headless" names a scene
        // "--headless". With no word left it gives false and out stays empty, which the messages
        // show as ''.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a mistake later in the line still gives an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--state-hash") {
            o.stateHash = true;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return UsageError{"--scene needs a scene name"};
            o.scene = v;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0 || o.frames > kMaxFrames)
                return UsageError{"--frames needs a whole number from 0 to " +
                                  std::to_string(kMaxFrames) + ", got '" + v + "'"};
            // Tells an explicit --frames 600 from the default of 600, since a window is limited
            // only when the option was given.
            o.framesGiven = true;
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed))
                return UsageError{"--seed needs a whole number from 0 to " +
                                  std::to_string(UINT64_MAX) + ", got '" + v + "'"};
        } else if (a == "--frame-time") {
            // !(x > 0) also refuses NaN, which x <= 0 would let through; --render-scale uses the
            // same form.
            if (!value(v) || !ParseNumber(v, o.frameTime) || !(o.frameTime > 0) || o.frameTime > 1)
                return UsageError{"--frame-time needs seconds above 0 and at most 1, got '" + v +
                                  "'"};
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return UsageError{"--data-dir needs a folder"};
            o.dataDir = v;
        } else if (a == "--content-dir") {
            if (!value(v) || v.empty()) return UsageError{"--content-dir needs a folder"};
            o.contentDir = v;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height))
                return UsageError{"--size needs WIDTHxHEIGHT in pixels (such as 540x960), got '" +
                                  v + "'"};
        } else if (a == "--safe-area") {
            if (!value(v) || !ParseInsets(v, o))
                return UsageError{
                    "--safe-area needs LEFT,TOP,RIGHT,BOTTOM in whole pixels from 0 "
                    "to 16384 (such as 0,141,0,102), got '" +
                    v + "'"};
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--render-scale") {
            double scale = 0;
            if (!value(v) || !ParseNumber(v, scale) || !(scale >= 0.25) || scale > 1)
                return UsageError{"--render-scale needs a share from 0.25 to 1, got '" + v + "'"};
            o.renderScale = float(scale);
        } else if (a == "--touch") {
            std::string why;
            auto step = value(v) ? ParseTouchStep(v, why) : std::nullopt;
            // A missing or empty step reads "needs a step"; otherwise why names the part that
            // failed.
            if (!step)
                return UsageError{"--touch " + v + ": " + (v.empty() ? "needs a step" : why)};
            o.touches.push_back(*step);
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return UsageError{"--screenshot needs a PNG file name"};
            o.screenshot = v;
        } else {
            return UsageError{"unknown option '" + a + "'"};
        }
    }
    if (o.headless && o.screenshot)
        return UsageError{"--headless and --screenshot do not go together (a screenshot renders)"};
    if (!o.touches.empty() && !o.headless && !o.screenshot)
        return UsageError{
            "--touch replays a finger without a window: add --headless or --screenshot"};
    // Checked after the loop, as --size may follow --touch. Pixels count from 0: at 540x960 the
    // last point allowed is 539,959.
    for (const TouchStep& t : o.touches)
        if (t.x >= o.width || t.y >= o.height)
            return UsageError{"--touch: the point " + std::to_string(t.x) + "," +
                              std::to_string(t.y) + " is outside the " + std::to_string(o.width) +
                              "x" + std::to_string(o.height) + " screen"};
    return o;
}

}  // namespace zapper
