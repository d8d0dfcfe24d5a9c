#pragma once
// The player configuration, on the persistent game manager object: which of
// the four unlockable powers are open and in which order the locked ones are
// offered, which of the four skins of the remote are open and which one is
// worn. Restored once at start-up (LoadSkills, LoadSkins), written to the
// player save by SaveSkills/SaveSkins, by the start panel's Play, at once
// after a power is unlocked (UnlockNewSkill) and after the shop selects a
// skin (SaveSelectedSkin).
//
// The power buttons it drives are the scene objects tagged "Skill", matched
// to the power table by object name ("Skill_01" to "Skill_04").
#include <deque>
#include <optional>
#include <vector>

#include "core/PowerButton.h"
#include "core/Skin.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace zapper {

class GameObject;

class PlayerConfig : public Component {
    ZAPPER_COMPONENT(PlayerConfig, Component)
  public:
    // The latest player configuration created.
    static Ref<PlayerConfig> intance;

    bool isTesting = false;               // the default tables open every power and skin
    std::vector<PowerButton> skillsList;  // the power table; entry i has id i
    // The power offered next: the queue's front, or 0 when nothing is locked.
    int idSkillCurrent = 0;
    Skin currentSkin;                  // the skin the remote wears
    std::vector<Skin> skinList;        // the skin table; entry i has textureIndex i
    MaterialRef remoteMat;             // the remote's material; its main texture is the worn skin
    TextureRef defaultTexture;         // the remote's texture without a save (the shop replaces it)
    std::vector<TextureRef> listText;  // skin textures by textureIndex

    // Powers from the player save, or the default table without one. Logs
    // "Load Skill", then the queued ids and the open count (defaults) or
    // "Skill_01-True"-style lines (save).
    void LoadSkills();
    void SetSkillToDefault();
    // Queues every locked power of skillsList in table order (the queue is
    // rebuilt from scratch), logging each id.
    void PutPowerNotUnlockToQueue();
    int TotalPowerEnable() const;
    // Gives every "Skill" button of the scene the unlock state of its power
    // and the matching look. A button whose name matches no power keeps its own.
    void GetEnableSkills();
    // Both write the whole player save.
    void SaveSkills();
    void SaveSkins();
    // Unlocks the power at the queue's front, writes the player save at once
    // (handed to the save writer: the frame does not wait) and logs how many
    // stay queued. With nothing queued it changes nothing.
    void UnlockNewSkill();
    // Takes the front power out of the queue; nothing when the queue is empty.
    std::optional<PowerButton> GetTheCurrentPower();
    // Passes over the offered power: the front goes to the back.
    void GetNextPowerToUnlock();
    // Logs every queued id, front to back; the front's id, or -1 when empty.
    int GetNextPowerID() const;
    // Skins from the player save, or the default table without one; puts the
    // worn skin's texture on remoteMat. Logs "Load Skin", a line per skin and
    // "Skin using: NAME" (save).
    void LoadSkins();
    void SetSkinsToDefault();
    // Opens skin `idSkin`; neither wears nor saves it.
    void UnlockNewSkin(int idSkin);
    // For the shop, right after a selection: once it has set currentSkin and
    // defaultTexture (and the remote's texture), it calls this to write the
    // player save at once, so the choice outlives an app ended before the
    // next Play. Does not wait for the disk.
    void SaveSelectedSkin();

    // The locked powers in offer order.
    const std::deque<PowerButton>& PowerQueue() const { return powerQueue; }

    void Awake() override;

  private:
    void SetIdToQueueFront();
    void WearTexture(const TextureRef& texture) const;

    std::deque<PowerButton> powerQueue;
    std::vector<Ref<GameObject>> listBtn;  // the "Skill" buttons found at play start
};

}  // namespace zapper
