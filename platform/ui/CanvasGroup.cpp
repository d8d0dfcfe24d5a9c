/*
 * Exposes a group's settings to scenes and keeps its alpha within 0..1.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/ui/detail/AccessorField.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(CanvasGroup, [](FieldList<CanvasGroup>& f) {
    // Uses the setter rather than the private member, so alphas from scenes are clamped too.
    detail::AccessorField(f, "alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
});

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = alpha >= 0 ? Mathf::Clamp01(alpha) : 0;  // NaN reads as 0
}

}  // namespace zapper
