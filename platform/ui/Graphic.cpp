/*
 * Registers the scene fields that the drawable elements have in common.
 */
#include "platform/ui/Graphic.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Graphic, [](FieldList<Graphic>& f) {
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
});

}  // namespace zapper
