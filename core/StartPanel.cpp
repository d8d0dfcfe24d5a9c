/*
 * Defines the StartPanel component and the one handle shared by its users.
 */
#include "core/StartPanel.h"

namespace zapper {

Ref<StartPanel> StartPanel::current;

ZAPPER_DEFINE_COMPONENT(StartPanel);

}  // namespace zapper
