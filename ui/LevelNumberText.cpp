#include "ui/LevelNumberText.h"

#include <string_view>

#include "platform/core/World.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(LevelNumberText, [](FieldList<LevelNumberText>& f) {
    f.Field("prefix", &LevelNumberText::prefix);
});

int LevelNumberText::LevelBeingPlayed() {
    // A level scene's own number ("Level 8" opened directly, or by a skip
    // that ran ahead of the count); any other scene shows the count.
    const std::string& name = World::Current().activeSceneName();
    constexpr std::string_view kPrefix = "Level ";
    if (name.size() > kPrefix.size() && name.size() <= kPrefix.size() + 9 &&
        std::string_view(name).starts_with(kPrefix)) {
        int number = 0;
        for (size_t i = kPrefix.size(); i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return GameManager::levelIndex;
            number = number * 10 + (name[i] - '0');
        }
        return number;
    }
    return GameManager::levelIndex;
}

void LevelNumberText::OnEnable() {
    if (Text* text = GetComponent<Text>()) text->text = prefix + std::to_string(LevelBeingPlayed());
}

}  // namespace zapper
