#pragma once
// SDL's mouse, finger and window events, turned into the input module's
// events. The window front end feeds every event of its pump through here,
// and tests push events with SDL_PushEvent and pump them the same way.
//
// Positions become pixels of the drawable area from its bottom-left corner,
// y up: mouse positions are scaled from window points to drawable pixels
// (they differ on high-density screens), finger positions from SDL's 0..1,
// then taken from the left edge of the play area (Screen.h), which is the
// game's screen.
// The mouse events SDL makes up from touches are dropped, since the fingers
// arrive themselves, and motion is coalesced into one move a frame.
#include <SDL.h>

namespace zapper {

class InputModule;

struct SdlInputView {
    int windowWidth = 1, windowHeight = 1;      // points (SDL_GetWindowSize)
    int drawableWidth = 1, drawableHeight = 1;  // pixels (SDL_GL_GetDrawableSize)
    int playAreaLeft = 0;  // pixels from the drawable's left edge to the game's screen
};

enum class SdlEventResult { Handled, Ignored, Quit, Resized };

class SdlInput {
  public:
    // Queues what `e` means for the game on `input` (which may be null).
    SdlEventResult Forward(const SDL_Event& e, const SdlInputView& view, InputModule* input);
    // Queues the pointer move held back since the last flush; call once
    // after pumping a frame's events.
    void Flush(InputModule* input);

  private:
    bool moved_ = false;
    float moveX_ = 0, moveY_ = 0;
};

// Pumps SDL's queue into `input` until it is empty. Quit is true when the
// window was closed; resized when its drawable size changed.
struct PumpResult {
    bool quit = false;
    bool resized = false;
};
PumpResult PumpSdlEvents(SdlInput& forwarder, const SdlInputView& view, InputModule* input);

}  // namespace zapper
