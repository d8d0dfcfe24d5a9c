/*
 * Keeps the shop's entries in step with the player's skins and puts a chosen skin on the remote.
 * Start opens the entries of skins already owned, and EnableSkin opens one more when a reward
 * arrives. An entry's isAviable flag is what SelectSkin goes by; the lock overlay is only its
 * visible side. One index addresses the entries, flags, textures and skin table alike, so these
 * lists must keep the same order.
 */
#include "progression/ShoppingSystem.h"

#include <string>

#include "core/PlayerConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/ButtonHandlers.h"
#include "progression/SkinButtonUI.h"

namespace zapper {

Ref<ShoppingSystem> ShoppingSystem::intance;

ZAPPER_DEFINE_COMPONENT(ShoppingSystem, [](FieldList<ShoppingSystem>& f) {
    f.Field("listOfSkin", &ShoppingSystem::listOfSkin);
    f.Field("textures", &ShoppingSystem::textures);
    f.Field("UIButtonList", &ShoppingSystem::UIButtonList);
});
ZAPPER_BUTTON_HANDLER(ShoppingSystem, SelectSkin);
ZAPPER_BUTTON_HANDLER(ShoppingSystem, DisableSkinButton);

namespace {
template <class T>
bool InRange(int index, const std::vector<T>& list) {
    // A negative index is refused before the cast to size_t, and an empty list refuses every
    // index.
    return index >= 0 && size_t(index) < list.size();
}
}  // namespace

void ShoppingSystem::Awake() {
    intance = this;
    // Makes the shop reachable through the SkinShop interface, whose EnableSkin this class
    // overrides.
    SkinShop::Register(*this);
}

// Gives null both for an index outside the list and for an empty reference, and has then logged it
// under the operation's name, so callers need only test the pointer.
SkinButtonUI* ShoppingSystem::Flag(int index, const char* operation) const {
    SkinButtonUI* flag = InRange(index, UIButtonList) ? UIButtonList[size_t(index)].Get() : nullptr;
    if (!flag)
        Log::Info(std::string("ShoppingSystem.") + operation + " on object '" +
                  gameObject().name() + "': no entry flag at UIButtonList[" +
                  std::to_string(index) + "] (the list holds " +
                  std::to_string(UIButtonList.size()) + "); skipped");
    return flag;
}

void ShoppingSystem::EnableSkinHaveUnlocked() {
    if (PlayerConfig* player = PlayerConfig::intance.Get()) {
        const std::vector<Skin>& skins = player->skinList;
        // A skin without a matching entry is logged by EnableSkin and the loop goes on with the
        // next.
        for (size_t i = 1; i < skins.size(); ++i)
            if (skins[i].isEnable) EnableSkin(int(i));
    } else {
        Log::Info("ShoppingSystem on object '" + gameObject().name() +
                  "': no player configuration; the entries keep their scene state");
    }
    Log::Info("------------------OK-----------------");
}

void ShoppingSystem::EnableSkin(int index) {
    GameObject* entry = InRange(index, listOfSkin) ? listOfSkin[size_t(index)].Get() : nullptr;
    // Stops before the flag is touched, so a skin with no entry does not become selectable.
    if (!entry) {
        Log::Info("ShoppingSystem.EnableSkin on object '" + gameObject().name() +
                  "': no shop entry at listOfSkin[" + std::to_string(index) + "] (the list holds " +
                  std::to_string(listOfSkin.size()) + "); skipped");
        return;
    }
    const Transform& t = entry->transform();
    // GetChild(1) needs two children. Without them only the overlay is skipped; the entry still
    // becomes selectable below.
    if (t.childCount() >= 2) {
        t.GetChild(1).gameObject().SetActive(false);
    } else {
        Log::Info("ShoppingSystem.EnableSkin: shop entry '" + entry->name() +
                  "' has no second child to serve as its lock overlay; the lock is not hidden");
    }
    if (SkinButtonUI* flag = Flag(index, "EnableSkin")) flag->isAviable = true;
}

void ShoppingSystem::DisableSkinButton(int index) {
    if (SkinButtonUI* flag = Flag(index, "DisableSkinButton")) flag->isAviable = false;
}

void ShoppingSystem::SelectSkin(int textureIndex) {
    SkinButtonUI* flag = Flag(textureIndex, "SelectSkin");
    // A locked entry is ignored without a message; a missing flag has been logged by Flag.
    if (!flag || !flag->isAviable) return;
    PlayerConfig* player = PlayerConfig::intance.Get();
    if (!player) {
        Log::Info("ShoppingSystem.SelectSkin: no player configuration; nothing is worn");
        return;
    }
    // Both lists are checked before anything is written, so skin and texture change together or
    // not at all: with 5 skins and 4 textures, index 4 is refused.
    if (!InRange(textureIndex, player->skinList) || !InRange(textureIndex, textures)) {
        Log::Info("ShoppingSystem.SelectSkin: skin " + std::to_string(textureIndex) +
                  " is not in both the skin table (" + std::to_string(player->skinList.size()) +
                  ") and the shop's textures (" + std::to_string(textures.size()) +
                  "); nothing is worn");
        return;
    }
    const TextureRef& texture = textures[size_t(textureIndex)];
    player->currentSkin = player->skinList[size_t(textureIndex)];
    // Without a material the remote is not repainted, but the choice is still recorded and saved.
    if (player->remoteMat) player->remoteMat->SetTexture(texture);
    player->defaultTexture = texture;
    // Kept at once: leaving the app before the next Play would lose it.
    player->SaveSelectedSkin();
}

}  // namespace zapper
