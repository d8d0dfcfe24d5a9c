#include "core/RoomWalker.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(RoomWalker);

}  // namespace zapper
