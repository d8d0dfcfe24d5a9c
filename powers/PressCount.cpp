#include "powers/PressCount.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Text3D.h"
#include "powers/Button.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(PressCount,
                        [](FieldList<PressCount>& f) { f.Field("button", &PressCount::button); });

void PressCount::LateUpdate() {
    const Button* b = button.Get();
    Text3D* label = GetComponent<Text3D>();
    if (!b || !label || b->numCanPress == shown_) return;
    shown_ = b->numCanPress;
    // The label's glyphs are rebuilt only when the count changes.
    label->text = std::to_string(std::max(shown_, 0));
}

}  // namespace zapper
