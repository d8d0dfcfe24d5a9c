#pragma once
// The level progress: one marker per place in the group of eight levels
// (1 to 8, 9 to 16, ...), exactly one shown, and the picture of the group's
// boss.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace zapper {

class GameObject;
class Image;

class LevelProcessUI : public Component {
    ZAPPER_COMPONENT(LevelProcessUI, Component)
  public:
    std::vector<Ref<GameObject>> levels;   // marker by place in the group, 0 to 7
    std::vector<TextureRef> bossImgsList;  // boss pictures by boss number, 0 to 3
    Ref<Image> bossImg;                    // shows the group's boss

    // Shows marker `lv` only, then refreshes the boss picture. A place
    // without a marker (a level number of 0 or below gives a negative one)
    // is logged and the markers stay as they are.
    void GetLevelProcess(int lv);
    // Boss 0 up to level 8, 1 up to 16, 2 up to 24, 3 above.
    void ShowBossProcessIcon();
    static int BossIdFor(int levelIndex);

    void Start() override { ShowBossProcessIcon(); }

  private:
    int bossId = 0;
};

}  // namespace zapper
