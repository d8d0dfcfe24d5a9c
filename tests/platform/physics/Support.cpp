/*
 * Gives ContactRecorder its component definition in one source file, outside the header.
 */
#include "PhysicsTestSupport.h"

namespace zapper::testing {
ZAPPER_DEFINE_COMPONENT(ContactRecorder);
}
