/*
 * Keeps the power and skin tables in play, fills them from the player save or from built-in
 * defaults, and hands them back for saving. Locked powers exist twice: as entries of skillsList,
 * which is what gets saved, and as copies in powerQueue, which is rebuilt from the table on each
 * load and sets the order of offers. Unlocking therefore has to change both. Either save call
 * writes both tables, so LoadSkills and LoadSkins must both have run before the first save, or an
 * empty table would replace the stored one.
 */
#include "core/PlayerConfig.h"

#include <string>
#include <utility>

#include "core/PlayerData.h"
#include "core/SkillButton.h"
#include "core/SkinShop.h"
#include "core/SystemControll.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace zapper {

Ref<PlayerConfig> PlayerConfig::intance;

ZAPPER_DEFINE_COMPONENT(PlayerConfig, [](FieldList<PlayerConfig>& f) {
    f.Field("isTesting", &PlayerConfig::isTesting);
    f.Field("idSkillCurrent", &PlayerConfig::idSkillCurrent);
    f.Field("remoteMat", &PlayerConfig::remoteMat);
    f.Field("defaultTexture", &PlayerConfig::defaultTexture);
    f.Field("listText", &PlayerConfig::listText);
});

namespace {
const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}
// "Skill_01-False"; a name missing from a save reads as empty.
std::string StateLine(const std::optional<std::string>& name, bool isEnable) {
    return name.value_or("") + "-" + TrueFalse(isEnable);
}
}  // namespace

void PlayerConfig::Awake() {
    intance = this;
}

// Powers -------------------------------------------------------------------

void PlayerConfig::LoadSkills() {
    Log::Info("Load Skill");
    std::optional<PlayerData> save = SystemControll::LoadPlayer();
    // A save with a null table is dropped here, so it takes the same default path as no save. A
    // table that is present but empty passes: nothing is queued and idSkillCurrent becomes 0.
    if (save && !save->skillsList) {
        Log::Error("Player save " + SystemControll::PlayerPath().string() +
                   ": skillsList is null; the default powers are used");
        save.reset();
    }
    if (!save) {
        SetSkillToDefault();
        return;
    }
    skillsList = std::move(*save->skillsList);
    // The queue is not part of the save. It is derived from the table just loaded, and
    // idSkillCurrent is then derived from the queue, so these two calls must keep this order.
    PutPowerNotUnlockToQueue();
    SetIdToQueueFront();
    for (const PowerButton& power : skillsList)
        Log::Info(StateLine(power.skillName, power.isEnable));
}

// With isTesting false the queue becomes 0, 1, 2, 3 and the logged count is 0; with it true the
// queue is empty and the count is 4. idSkillCurrent is 0 in both cases.
void PlayerConfig::SetSkillToDefault() {
    skillsList = {PowerButton(0, "Skill_01", isTesting), PowerButton(1, "Skill_02", isTesting),
                  PowerButton(2, "Skill_03", isTesting), PowerButton(3, "Skill_04", isTesting)};
    PutPowerNotUnlockToQueue();
    SetIdToQueueFront();
    Log::Info(std::to_string(TotalPowerEnable()));
}

void PlayerConfig::PutPowerNotUnlockToQueue() {
    // Rebuilt, not appended to: the queue must hold each locked power once.
    powerQueue.clear();
    for (const PowerButton& power : skillsList) {
        if (power.isEnable) continue;
        powerQueue.push_back(power);
        Log::Info(std::to_string(power.id));
    }
}

void PlayerConfig::SetIdToQueueFront() {
    // 0 is also the id of the first power, so this field alone can't tell "Skill_01 is offered"
    // from "nothing is locked". GetNextPowerID answers -1 for the latter.
    idSkillCurrent = powerQueue.empty() ? 0 : powerQueue.front().id;
}

int PlayerConfig::TotalPowerEnable() const {
    int open = 0;
    // Each flag adds 1 or 0, so the sum is the number of open powers.
    for (const PowerButton& power : skillsList) open += power.isEnable;
    return open;
}

// Starts a fresh button list on each call, so buttons found earlier are not kept. It reads
// skillsList, so the powers must be loaded first.
void PlayerConfig::GetEnableSkills() {
    listBtn.clear();
    for (GameObject* button : GameObject::FindGameObjectsWithTag("Skill"))
        listBtn.emplace_back(button);
    for (const Ref<GameObject>& handle : listBtn) {
        GameObject* object = handle.Get();
        if (!object) continue;
        for (const PowerButton& power : skillsList) {
            // A power without a name differs from every object name, so it is passed over here.
            if (power.skillName != object->name()) continue;
            SkillButton* button = object->GetComponent<SkillButton>();
            if (!button) continue;
            button->SetSkillEnabled(power.isEnable);
        }
    }
}

void PlayerConfig::SaveSkills() {
    SystemControll::SavePlayer(*this);
}

void PlayerConfig::SaveSkins() {
    SystemControll::SavePlayer(*this);
}

// Leaves idSkillCurrent as it was, so it may still name the power just taken. UnlockNewSkill calls
// SetIdToQueueFront afterwards for that reason.
std::optional<PowerButton> PlayerConfig::GetTheCurrentPower() {
    if (powerQueue.empty()) return std::nullopt;
    PowerButton front = std::move(powerQueue.front());
    powerQueue.pop_front();
    return front;
}

// With 1, 2, 3 queued, this takes out power 1, opens skillsList[1], saves, sets idSkillCurrent to
// 2 and logs 2, the number still queued.
void PlayerConfig::UnlockNewSkill() {
    std::optional<PowerButton> power = GetTheCurrentPower();
    if (!power) {
        Log::Info("PlayerConfig: every power is unlocked already; nothing to unlock");
        return;
    }
    // The id serves as the index into the table, and it can come from a save, so it is checked at
    // both ends. The queue held only a copy, hence the flag is set in skillsList.
    if (power->id >= 0 && size_t(power->id) < skillsList.size()) {
        skillsList[size_t(power->id)].isEnable = true;
        // Saved now, not at the next Play: an app ended before then would
        // lose the power the player just earned.
        SaveSkills();
    } else {
        Log::Error("PlayerConfig: power " + std::to_string(power->id) +
                   " has no place in the power table of " + std::to_string(skillsList.size()) +
                   " entries (player save " + SystemControll::PlayerPath().string() +
                   "); nothing is unlocked");
    }
    // Runs after a failed lookup too: the power has already left the queue and is not offered
    // again until the queue is rebuilt.
    SetIdToQueueFront();
    Log::Info(std::to_string(powerQueue.size()));
}

// With 1, 2, 3 queued, the order becomes 2, 3, 1 and idSkillCurrent 2. A single locked power is
// simply offered again.
void PlayerConfig::GetNextPowerToUnlock() {
    if (!powerQueue.empty()) {
        PowerButton front = std::move(powerQueue.front());
        powerQueue.pop_front();
        powerQueue.push_back(std::move(front));
    }
    SetIdToQueueFront();
}

int PlayerConfig::GetNextPowerID() const {
    for (const PowerButton& power : powerQueue) Log::Info(std::to_string(power.id));
    return powerQueue.empty() ? -1 : powerQueue.front().id;
}

// Skins --------------------------------------------------------------------

void PlayerConfig::LoadSkins() {
    Log::Info("Load Skin");
    std::optional<PlayerData> save = SystemControll::LoadPlayer();
    if (save && !save->skinList) {
        Log::Error("Player save " + SystemControll::PlayerPath().string() +
                   ": skinList is null; the default skins are used");
        save.reset();
    }
    if (!save) {
        SetSkinsToDefault();
        return;
    }
    skinList = std::move(*save->skinList);
    currentSkin = std::move(save->currentSkin);
    const int index = currentSkin.textureIndex;
    // The index comes from the save and the list from the scene object, so they may disagree. On a
    // mismatch only the texture falls back: currentSkin keeps its loaded index, and a later save
    // writes it back unchanged.
    if (index >= 0 && size_t(index) < listText.size()) {
        WearTexture(listText[size_t(index)]);
    } else {
        Log::Error("Player save " + SystemControll::PlayerPath().string() + ": the worn skin \"" +
                   currentSkin.skinName.value_or("") + "\" has textureIndex " +
                   std::to_string(index) + ", but PlayerConfig.listText on object '" +
                   gameObject().name() + "' holds " + std::to_string(listText.size()) +
                   " textures; the remote wears defaultTexture");
        WearTexture(defaultTexture);
    }
    for (const Skin& skin : skinList) Log::Info(StateLine(skin.skinName, skin.isEnable));
    Log::Info("Skin using: " + currentSkin.skinName.value_or(""));
}

void PlayerConfig::SetSkinsToDefault() {
    skinList = {Skin("Skin_00", true, 0), Skin("Skin_01", isTesting, 1),
                Skin("Skin_02", isTesting, 2), Skin("Skin_03", isTesting, 3)};
    // A copy, not a link: later changes to skinList[0] do not reach currentSkin.
    currentSkin = skinList.front();
    WearTexture(defaultTexture);
}

void PlayerConfig::UnlockNewSkin(int idSkin) {
    // Checked before the shop is told, so the shop and the table are changed together or not at
    // all.
    if (idSkin < 0 || size_t(idSkin) >= skinList.size()) {
        Log::Error("PlayerConfig: no skin " + std::to_string(idSkin) +
                   " to unlock (the table has " + std::to_string(skinList.size()) + ")");
        return;
    }
    // The shop of the level, when there is one, drops the entry's lock at once.
    if (SkinShop* shop = SkinShop::Registered()) shop->EnableSkin(idSkin);
    skinList[size_t(idSkin)].isEnable = true;
}

void PlayerConfig::SaveSelectedSkin() {
    SaveSkins();
}

void PlayerConfig::WearTexture(const TextureRef& texture) const {
    // A missing material costs only the look; the tables and currentSkin are set by the callers
    // regardless.
    if (!remoteMat) {
        Log::Error("PlayerConfig on object '" + gameObject().name() +
                   "': remoteMat is not set; the remote's skin is not shown");
        return;
    }
    remoteMat->SetTexture(texture);
}

}  // namespace zapper
