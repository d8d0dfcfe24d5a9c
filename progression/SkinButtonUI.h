#pragma once
// The flag of one skin entry of the shop: whether its skin may be selected.
// Entry 0 is expected to start available (the shop never opens it itself),
// the others not.
#include "platform/core/Component.h"

namespace zapper {

class SkinButtonUI : public Component {
    ZAPPER_COMPONENT(SkinButtonUI, Component)
  public:
    bool isAviable = false;  // the entry's skin may be selected
};

}  // namespace zapper
