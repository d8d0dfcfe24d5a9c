#include "bot/BotInput.h"

#include "platform/core/World.h"
#include "platform/input/InputModule.h"

namespace zapper {

void InjectedInput::Drag(Vector2 from, Vector2 to, int frames) {
    InputModule* input = world_.GetModule<InputModule>();
    if (!input) return;
    if (frames < 1) frames = 1;
    // The pointer reaches its start a frame before the press, so the press
    // does not count as movement.
    input->QueueMouseMove(from, 0);
    input->QueueMouseDown(0, 1);
    for (int i = 1; i <= frames; ++i)
        input->QueueMouseMove(from + (to - from) * (float(i) / float(frames)), 1 + i);
    input->QueueMouseUp(0, 2 + frames);
}

void InjectedInput::Tap(Vector2 at) {
    if (InputModule* input = world_.GetModule<InputModule>()) input->QueueTap(at);
}

}  // namespace zapper
