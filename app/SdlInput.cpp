/*
 * Translates SDL mouse, finger and window events into calls that queue input on an InputModule.
 * PumpSdlEvents drains SDL's queue through Forward, which converts positions and reports quits and
 * resizes by its return value. Mouse motion is held in the SdlInput, newest position winning,
 * until Flush sends it: before a button or finger event, to keep the order, and once after the
 * queue is empty.
 */
#include "app/SdlInput.h"

#include "app/SdlLibrary.h"
#include "platform/input/InputModule.h"

namespace zapper {

namespace {
// SDL numbers buttons left 1, middle 2, right 3; the game's are left 0,
// right 1, middle 2.
int ButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Other buttons have no number in the game; Forward ignores them.
            return -1;
    }
}

// With an 800x600 window, a 1600x1200 drawable and playAreaLeft 100, the point (400, 150) becomes
// (400 * 2 - 100, 1200 - 150 * 2) = (700, 900). A window size of zero is taken as 1 to avoid
// dividing by it.
Vector2 FromWindowPoint(int x, int y, const SdlInputView& v) {
    float sx = float(v.drawableWidth) / float(v.windowWidth > 0 ? v.windowWidth : 1);
    float sy = float(v.drawableHeight) / float(v.windowHeight > 0 ? v.windowHeight : 1);
    return {float(x) * sx - float(v.playAreaLeft), float(v.drawableHeight) - float(y) * sy};
}

Vector2 FromFinger(float x, float y, const SdlInputView& v) {
    return {x * float(v.drawableWidth) - float(v.playAreaLeft), (1 - y) * float(v.drawableHeight)};
}

// SDL's finger ids are 64-bit; the game's are ints, unique while down.
int FingerOf(SDL_FingerID id) {
    // Folds the upper half into the lower and clears the sign bit, so the result is never
    // negative: 0x100000002 gives 2 ^ 1 = 3.
    return int(uint32_t(uint64_t(id) ^ (uint64_t(id) >> 32)) & 0x7fffffff);
}
}  // namespace

SdlEventResult SdlInput::Forward(const SDL_Event& e, const SdlInputView& view, InputModule* input) {
    switch (e.type) {
        case SDL_QUIT:
            return SdlEventResult::Quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return SdlEventResult::Quit;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED)
                return SdlEventResult::Resized;
            return SdlEventResult::Ignored;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return SdlEventResult::Ignored;
            Vector2 p = FromWindowPoint(e.motion.x, e.motion.y, view);
            moved_ = true;
            moveX_ = p.x;
            moveY_ = p.y;
            return SdlEventResult::Handled;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || !input) return SdlEventResult::Ignored;
            int b = ButtonOf(e.button.button);
            if (b < 0) return SdlEventResult::Ignored;
            // The press happens where the button went down: move there first.
            moved_ = true;
            Vector2 p = FromWindowPoint(e.button.x, e.button.y, view);
            moveX_ = p.x;
            moveY_ = p.y;
            // Sends the move just stored, which replaced any held motion, ahead of the button.
            Flush(input);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input->QueueMouseDown(b);
            else
                input->QueueMouseUp(b);
            return SdlEventResult::Handled;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!input) return SdlEventResult::Ignored;
            Flush(input);  // keep the mouse's and the fingers' order
            Vector2 p = FromFinger(e.tfinger.x, e.tfinger.y, view);
            int id = FingerOf(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                input->QueueTouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input->QueueTouchMove(id, p);
            else
                input->QueueTouchUp(id, p);
            return SdlEventResult::Handled;
        }
        default:
            return SdlEventResult::Ignored;
    }
}

void SdlInput::Flush(InputModule* input) {
    if (!moved_) return;
    // Cleared even when input is null, so an old move is not sent to a later module.
    moved_ = false;
    if (input) input->QueueMouseMove({moveX_, moveY_});
}

PumpResult PumpSdlEvents(SdlInput& forwarder, const SdlInputView& view, InputModule* input) {
    PumpResult result;
    // Without SDL2 there is no window, so no events either.
    const SdlLibrary* sdl = LoadSdl();
    if (!sdl) return result;
    SDL_Event e;
    while (sdl->SDL_PollEvent(&e)) {
        SdlEventResult r = forwarder.Forward(e, view, input);
        // A quit does not stop the pump; the remaining events are still forwarded.
        if (r == SdlEventResult::Quit) result.quit = true;
        if (r == SdlEventResult::Resized) result.resized = true;
    }
    forwarder.Flush(input);
    return result;
}

}  // namespace zapper
