#pragma once
// What the player configuration needs from the skin shop of the current
// level: to be told that a skin has opened, so its entry loses its lock at
// once. The shop sits in a higher folder; it registers itself here and the
// configuration reaches it only through this interface.
#include "platform/core/Component.h"

namespace zapper {

class SkinShop {
  public:
    // The latest shop registered that still exists; null when the level has
    // no shop (or it is gone).
    static SkinShop* Registered();
    // `shop` must also derive from SkinShop; it is held by handle, so a
    // destroyed level's shop is never called.
    static void Register(Component& shop);

    // The shop's entry at skin position `index` shows as unlocked.
    virtual void EnableSkin(int index) = 0;

  protected:
    ~SkinShop() = default;
};

}  // namespace zapper
