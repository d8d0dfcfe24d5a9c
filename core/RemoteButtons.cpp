/*
 * Defines the shared handle to the remote and its component type.
 */
#include "core/RemoteButtons.h"

namespace zapper {

Ref<RemoteButtons> RemoteButtons::current;

ZAPPER_DEFINE_COMPONENT(RemoteButtons);

}  // namespace zapper
