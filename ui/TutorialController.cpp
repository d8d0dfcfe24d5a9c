/*
 * Places the hint's arrow for level 2 or 9 and starts its endless bobbing. The tween is kept in
 * bob, so that OnDisable can stop it and the next OnEnable can replace it.
 */
#include "ui/TutorialController.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(TutorialController, [](FieldList<TutorialController>& f) {
    f.Field("arrowImg", &TutorialController::arrowImg);
});

void TutorialController::OnEnable() {
    float x = 0;
    if (GameManager::levelIndex == 2)
        x = 130;
    else if (GameManager::levelIndex == 9)
        x = 20;
    else
        return;
    GameObject* arrow = arrowImg.Get();
    if (!arrow) {
        Log::Info("TutorialController on object '" + gameObject().name() +
                  "': arrowImg is not set; no arrow to show");
        return;
    }
    arrow->transform().SetLocalPosition({x, -150, 0});
    // Ends any earlier bobbing first, so two tweens never pull at the arrow together. The new one
    // moves y alone, between the -150 set above and -180, while x stays at 130 or 20.
    bob.Kill();
    bob = Tween::MoveLocalY(arrowImg, -180, 0.3f).SetLoopPingPong();
}

}  // namespace zapper
