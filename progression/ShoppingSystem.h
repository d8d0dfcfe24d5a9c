#pragma once
// The skin shop of a level: one entry per skin of the remote, by skin
// position. An open entry can be selected and puts its skin on the remote at
// once; a locked one shows its lock overlay (the entry's second child) and
// opens through a rewarded ad, whose reward reaches EnableSkin through the
// player configuration. The skin tables belong to PlayerConfig.
//
// Indexes come from scene data and from the player save, so every one is
// checked: an index without an entry, flag, texture or skin is logged and
// skipped.
#include <vector>

#include "core/SkinShop.h"
#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace zapper {

class GameObject;
class SkinButtonUI;

class ShoppingSystem : public Component, public SkinShop {
    ZAPPER_COMPONENT(ShoppingSystem, Component)
  public:
    // The latest shop created.
    static Ref<ShoppingSystem> intance;

    std::vector<Ref<GameObject>> listOfSkin;      // entry by skin position; child 1 is the lock
    std::vector<TextureRef> textures;             // skin textures by texture index
    std::vector<Ref<SkinButtonUI>> UIButtonList;  // entry flags by skin position

    // Opens the entries of the skins the player configuration lists as open
    // (position 0 is left as the scene has it), then logs a line of dashes.
    void EnableSkinHaveUnlocked();
    // Hides the entry's lock overlay and makes it selectable.
    void EnableSkin(int index) override;
    // Makes the entry unselectable again; its lock stays hidden.
    void DisableSkinButton(int index);
    // Puts skin `textureIndex` on the remote, if its entry is selectable, and
    // writes the player save.
    void SelectSkin(int textureIndex);

    void Awake() override;
    void Start() override { EnableSkinHaveUnlocked(); }

  private:
    SkinButtonUI* Flag(int index, const char* operation) const;
};

}  // namespace zapper
