/*
 * Picks the boss picture from the current level each time the component is enabled, and swaps the
 * sprite on the health bar's image.
 */
#include "ui/BossHealthUI.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(BossHealthUI, [](FieldList<BossHealthUI>& f) {
    f.Field("bossIconCurrent", &BossHealthUI::bossIconCurrent);
    f.Field("bossIconList", &BossHealthUI::bossIconList);
});

int BossHealthUI::IconFor(int levelIndex) {
    switch (levelIndex) {
        case 8:
        case 40:
            return 0;
        case 16:
        case 32:
        case 48:
            return 1;
        case 24:
            return 2;
        // Level 56 ends a group of eight too, yet lands here and keeps the current picture.
        default:
            return -1;
    }
}

void BossHealthUI::OnEnable() {
    // Filtering out -1 here keeps an ordinary level from being logged as a missing picture.
    if (int index = IconFor(GameManager::levelIndex); index >= 0) ShowBossIcon(index);
}

void BossHealthUI::ShowBossIcon(int index) {
    if (index < 0 || size_t(index) >= bossIconList.size()) {
        Log::Info("BossHealthUI on object '" + gameObject().name() + "': no boss picture " +
                  std::to_string(index) + " (bossIconList holds " +
                  std::to_string(bossIconList.size()) + "); skipped");
        return;
    }
    if (Image* image = bossIconCurrent.Get()) image->sprite = bossIconList[size_t(index)];
}

}  // namespace zapper
