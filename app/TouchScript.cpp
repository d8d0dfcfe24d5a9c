#include "app/TouchScript.h"

#include <algorithm>
#include <charconv>

#include "platform/input/InputModule.h"

namespace zapper {

namespace {

constexpr int kFinger = 1;

bool WholeNumber(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end && out >= 0;
}

}  // namespace

std::optional<TouchStep> ParseTouchStep(const std::string& text, std::string& why) {
    const size_t first = text.find(':');
    const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    const size_t comma = second == std::string::npos ? second : text.find(',', second + 1);
    if (comma == std::string::npos) {
        why = "expected AFTER:PHASE:X,Y (such as 120:down:270,720)";
        return std::nullopt;
    }
    const std::string_view all(text);
    TouchStep step;
    if (!WholeNumber(all.substr(0, first), step.afterFrames)) {
        why = "the frame count '" + text.substr(0, first) + "' is not a whole number";
        return std::nullopt;
    }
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
    if (!WholeNumber(all.substr(second + 1, comma - second - 1), step.x) ||
        !WholeNumber(all.substr(comma + 1), step.y)) {
        why = "the point '" + text.substr(second + 1) + "' is not two whole pixels X,Y";
        return std::nullopt;
    }
    return step;
}

TouchScript::TouchScript(std::vector<TouchStep> steps) : steps_(std::move(steps)) {
    std::stable_sort(steps_.begin(), steps_.end(), [](const TouchStep& a, const TouchStep& b) {
        return a.afterFrames < b.afterFrames;
    });
}

void TouchScript::QueueDue(int framesRun, InputModule& input, int screenHeight) {
    for (; next_ < steps_.size() && steps_[next_].afterFrames <= framesRun; ++next_) {
        const TouchStep& s = steps_[next_];
        const Vector2 at{float(s.x), float(screenHeight - s.y)};
        switch (s.phase) {
            case TouchStep::Phase::Down:
                input.QueueTouchDown(kFinger, at);
                break;
            case TouchStep::Phase::Move:
                input.QueueTouchMove(kFinger, at);
                break;
            case TouchStep::Phase::Up:
                input.QueueTouchUp(kFinger, at);
                break;
        }
    }
}

}  // namespace zapper
