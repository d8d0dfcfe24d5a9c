#include "core/SkillButton.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(SkillButton);

}  // namespace zapper
