/*
 * Switches the progress markers and picks the boss picture. The two follow different inputs: the
 * marker is the place a caller hands to GetLevelProcess, while the picture comes from
 * GameManager::levelIndex, which ShowBossProcessIcon reads for itself. An index outside the
 * scene's lists is logged and leaves the display as it was.
 */
#include "ui/LevelProcessUI.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(LevelProcessUI, [](FieldList<LevelProcessUI>& f) {
    f.Field("levels", &LevelProcessUI::levels);
    f.Field("bossImgsList", &LevelProcessUI::bossImgsList);
    f.Field("bossImg", &LevelProcessUI::bossImg);
});

// The bounds are inclusive: level 8 gives 0 and level 9 gives 1. Levels of 0 or below also give 0,
// so the result stays within 0 to 3 and is fit for the cast to size_t in ShowBossProcessIcon.
int LevelProcessUI::BossIdFor(int levelIndex) {
    if (levelIndex <= 8) return 0;
    if (levelIndex <= 16) return 1;
    if (levelIndex <= 24) return 2;
    return 3;
}

void LevelProcessUI::GetLevelProcess(int lv) {
    // The sign is tested before the cast, because -1 as a size_t would be a huge number.
    if (lv >= 0 && size_t(lv) < levels.size()) {
        for (const Ref<GameObject>& marker : levels)
            if (GameObject* o = marker.Get()) o->SetActive(false);
        if (GameObject* o = levels[size_t(lv)].Get()) o->SetActive(true);
    } else {
        Log::Info("LevelProcessUI on object '" + gameObject().name() + "': no marker " +
                  std::to_string(lv) + " for level " + std::to_string(GameManager::levelIndex) +
                  " (levels holds " + std::to_string(levels.size()) +
                  "); the markers stay as they are");
    }
    ShowBossProcessIcon();
}

void LevelProcessUI::ShowBossProcessIcon() {
    bossId = BossIdFor(GameManager::levelIndex);
    if (size_t(bossId) >= bossImgsList.size()) {
        Log::Info("LevelProcessUI on object '" + gameObject().name() + "': no boss picture " +
                  std::to_string(bossId) + " (bossImgsList holds " +
                  std::to_string(bossImgsList.size()) + "); the picture stays as it is");
        return;
    }
    if (Image* image = bossImg.Get()) image->sprite = bossImgsList[size_t(bossId)];
}

}  // namespace zapper
