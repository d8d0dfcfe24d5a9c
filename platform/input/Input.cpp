/*
 * Answers input queries by finding the current world's InputModule afresh on each call, so a
 * change of world needs no step here. With no world or no module, each query falls back to an idle
 * value. The only state kept here is the set of axis names already reported.
 */
#include "platform/input/Input.h"

#include <cassert>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputModule.h"

namespace zapper::Input {

namespace {
const InputModule* Module() {
    World* w = World::CurrentOrNull();
    return w ? w->GetModule<InputModule>() : nullptr;
}
}  // namespace

bool GetMouseButton(int button) {
    const InputModule* m = Module();
    return m && m->button(button);
}

bool GetMouseButtonDown(int button) {
    const InputModule* m = Module();
    return m && m->buttonDown(button);
}

bool GetMouseButtonUp(int button) {
    const InputModule* m = Module();
    return m && m->buttonUp(button);
}

Vector3 mousePosition() {
    const InputModule* m = Module();
    if (!m) return Vector3::zero();
    Vector2 p = m->pointerPosition();
    return {p.x, p.y, 0};
}

float GetAxisRaw(std::string_view name) {
    const InputModule* m = Module();
    // Pixels become axis units: a pointer that moved 25 pixels to the right this frame reads 2.5.
    if (name == "Mouse X") return m ? m->pointerDelta().x * kPixelsToAxis : 0;
    if (name == "Mouse Y") return m ? m->pointerDelta().y * kPixelsToAxis : 0;
    if (name == "Mouse ScrollWheel") return 0;
    // Static, so an unknown name is logged once per process rather than once per world or per
    // frame.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        Log::Error("Input axis " + std::string(name) + " is not set up");
    return 0;
}

float GetAxis(std::string_view name) {
    return GetAxisRaw(name);
}

int touchCount() {
    const InputModule* m = Module();
    return m ? int(m->touches().size()) : 0;
}

Touch GetTouch(int index) {
    const InputModule* m = Module();
    // The sign is tested before the cast, since -1 as a size_t would be huge. Where asserts are
    // compiled out, a bad index yields a default Touch.
    bool ok = m && index >= 0 && size_t(index) < m->touches().size();
    assert(ok && "GetTouch: index out of range (check touchCount first)");
    return ok ? m->touches()[size_t(index)] : Touch{};
}

}  // namespace zapper::Input
