/*
 * Defines the component through the macro, with no field list of its own.
 */
#include "platform/render/SkinnedMeshRenderer.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(SkinnedMeshRenderer);

}  // namespace zapper
