#pragma once
// The progress toward the next power on the clear-room panel: the next
// power's picture, the same picture drawn as a fill, and the percentage.
// Progress counts levels, not wins: levels 1, 4, 7, ... show 33%, 2, 5, 8,
// ... 66%, and 3, 6, 9, ... 100%. With every power unlocked nothing of it
// is drawn.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace zapper {

class Image;
class Text;

class PowerProcessUI : public Component {
    ZAPPER_COMPONENT(PowerProcessUI, Component)
  public:
    std::vector<TextureRef> powerImgList;  // picture by power id
    Ref<Image> powerIcon;
    Ref<Image> fillUp;  // its fill amount is the progress
    Ref<Text> processTxt;

    // The fill and the percentage for the current level.
    void GetPowerProcess();
    // Unlocks the offered power and shows the next one (or nothing).
    void ChangeIconPower();
    // Passes over the offered power and shows the next one.
    void SkipNextInconPower();

    // The fill a level shows: 1 on every third level, else a third per level.
    static float FillFor(int levelIndex);
    // The whole percentage of a fill amount, as the text shows it: "33%".
    static std::string PercentOf(float fill);

    // Shows the picture of the next power to be offered.
    void Start() override;

  private:
    void ShowPower(int id);
    void UnlockAllPower();
};

}  // namespace zapper
