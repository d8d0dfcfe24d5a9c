/*
 * Registers the availability flag that ShoppingSystem sets and reads.
 */
#include "progression/SkinButtonUI.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(SkinButtonUI, [](FieldList<SkinButtonUI>& f) {
    f.Field("isAviable", &SkinButtonUI::isAviable);
});

}  // namespace zapper
