/*
 * Shows how close the player is to the next power. The amount is worked out from the level number
 * alone, while the picture and the choice of power come from PlayerConfig. Taking or passing a
 * power first updates PlayerConfig, then asks it for the next id and redraws; a negative id means
 * there is nothing to show.
 */
#include "progression/PowerProcessUI.h"

#include <string>

#include "core/GameManager.h"
#include "core/PlayerConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(PowerProcessUI, [](FieldList<PowerProcessUI>& f) {
    f.Field("powerImgList", &PowerProcessUI::powerImgList);
    f.Field("powerIcon", &PowerProcessUI::powerIcon);
    f.Field("fillUp", &PowerProcessUI::fillUp);
    f.Field("processTxt", &PowerProcessUI::processTxt);
});

float PowerProcessUI::FillFor(int levelIndex) {
    const int r = levelIndex % 3;
    // A remainder of 0 is a finished group of three, so it gives a full bar and not an empty one.
    return r == 0 ? 1.0f : float(r) / 3.0f;
}

std::string PowerProcessUI::PercentOf(float fill) {
    // The cast cuts off the fraction: two thirds gives 66, not 67. Only a full fill gives the
    // "100%" that ClearRoomPanal compares with.
    return std::to_string(int(fill * 100)) + "%";
}

void PowerProcessUI::GetPowerProcess() {
    float fill = Mathf::Clamp01(FillFor(GameManager::levelIndex));
    if (Image* image = fillUp.Get()) {
        image->SetFillAmount(fill);
        // Read back so that the percentage agrees with what the image holds.
        fill = image->fillAmount();
    }
    if (Text* text = processTxt.Get()) text->text = PercentOf(fill);
}

void PowerProcessUI::Start() {
    if (PlayerConfig* player = PlayerConfig::intance.Get()) ShowPower(player->idSkillCurrent);
    UnlockAllPower();
}

void PowerProcessUI::ShowPower(int id) {
    // A bad id is logged and leaves both pictures alone.
    if (id < 0 || size_t(id) >= powerImgList.size()) {
        Log::Info("PowerProcessUI on object '" + gameObject().name() + "': no picture for power " +
                  std::to_string(id) + " (powerImgList holds " +
                  std::to_string(powerImgList.size()) + "); the pictures stay as they are");
        return;
    }
    const TextureRef& picture = powerImgList[size_t(id)];
    if (Image* icon = powerIcon.Get()) icon->sprite = picture;
    if (Image* fill = fillUp.Get()) fill->sprite = picture;
}

void PowerProcessUI::UnlockAllPower() {
    PlayerConfig* player = PlayerConfig::intance.Get();
    // Despite its name this unlocks nothing: it hides the three elements once the open powers are
    // at least as many as the pictures. Start can therefore call it unconditionally.
    if (!player || size_t(player->TotalPowerEnable()) < powerImgList.size()) return;
    if (Image* icon = powerIcon.Get()) icon->SetEnabled(false);
    if (Image* fill = fillUp.Get()) fill->SetEnabled(false);
    if (Text* text = processTxt.Get()) text->SetEnabled(false);
}

void PowerProcessUI::ChangeIconPower() {
    PlayerConfig* player = PlayerConfig::intance.Get();
    if (!player) return;
    // Has to come before the id is read, or the power just taken could be shown again.
    player->UnlockNewSkill();
    const int id = player->GetNextPowerID();
    if (id < 0)
        UnlockAllPower();
    else
        ShowPower(id);
}

void PowerProcessUI::SkipNextInconPower() {
    PlayerConfig* player = PlayerConfig::intance.Get();
    if (!player) return;
    player->GetNextPowerToUnlock();
    const int id = player->GetNextPowerID();
    if (id < 0)
        UnlockAllPower();
    else
        ShowPower(id);
}

}  // namespace zapper
