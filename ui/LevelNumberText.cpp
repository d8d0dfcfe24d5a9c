#include "ui/LevelNumberText.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(LevelNumberText, [](FieldList<LevelNumberText>& f) {
    f.Field("prefix", &LevelNumberText::prefix);
});

void LevelNumberText::OnEnable() {
    if (Text* text = GetComponent<Text>())
        text->text = prefix + std::to_string(GameManager::levelIndex);
}

}  // namespace zapper
