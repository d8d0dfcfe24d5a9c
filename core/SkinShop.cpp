/*
 * Keeps the latest shop as a Component handle and casts it across to SkinShop at each lookup.
 */
#include "core/SkinShop.h"

namespace zapper {

namespace {
Ref<Component> registered;
}  // namespace

SkinShop* SkinShop::Registered() {
    // SkinShop is not a Component, hence the dynamic cast; a null handle gives null.
    return dynamic_cast<SkinShop*>(registered.Get());
}

void SkinShop::Register(Component& shop) {
    registered = Ref<Component>(&shop);
}

}  // namespace zapper
