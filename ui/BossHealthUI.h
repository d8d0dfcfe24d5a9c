#pragma once
// The boss's picture on the health bar, chosen by level each time the
// health group is shown: levels 8 and 40 show picture 0, 16, 32 and 48
// picture 1, 24 picture 2; any other level keeps the picture it has.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace zapper {

class Image;

class BossHealthUI : public Component {
    ZAPPER_COMPONENT(BossHealthUI, Component)
  public:
    Ref<Image> bossIconCurrent;            // the boss on the health bar
    std::vector<TextureRef> bossIconList;  // at least 3

    // bossIconCurrent shows bossIconList[index]; an index past the list is
    // logged and skipped.
    void ShowBossIcon(int index);
    // The picture for a level, or -1 to keep the current one.
    static int IconFor(int levelIndex);

    void OnEnable() override;
};

}  // namespace zapper
