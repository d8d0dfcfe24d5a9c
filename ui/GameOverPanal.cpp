/*
 * Runs the lose screen each time its object is activated and answers its two buttons. OnEnable
 * asks UIController for the canvas size, turns the remote's buttons off and starts the backdrop's
 * fade; the slides are worked out from the size and follow only when there is one. Both buttons
 * leave through LevelConfig::GoToLevelIfAny: retry passes the active scene's name, skip a name
 * built from the raised GameManager::levelIndex.
 */
#include "ui/GameOverPanal.h"

#include <optional>
#include <string>

#include "core/GameManager.h"
#include "core/LevelConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ButtonHandlers.h"
#include "platform/ui/CanvasGroup.h"
#include "player/RemoteBehavior.h"
#include "ui/UIController.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(GameOverPanal, [](FieldList<GameOverPanal>& f) {
    f.Field("background", &GameOverPanal::background);
    f.Field("retryButton", &GameOverPanal::retryButton);
    f.Field("skipButton", &GameOverPanal::skipButton);
    f.Field("loseImg", &GameOverPanal::loseImg);
});
ZAPPER_BUTTON_HANDLER(GameOverPanal, RetryLevel);
ZAPPER_BUTTON_HANDLER(GameOverPanal, SkipLevel);

namespace {

void Place(const Ref<GameObject>& element, Vector3 at) {
    if (GameObject* o = element.Get()) o->transform().SetLocalPosition(at);
}

}  // namespace

void GameOverPanal::OnEnable() {
    std::optional<Vector2> size = UIController::CanvasSizeFor(*this, reportedNoCanvas);
    if (RemoteBehavior* remote = RemoteBehavior::intance.Get()) remote->DisableButtons();
    if (CanvasGroup* group = background.Get()) {
        group->SetAlpha(0);
        Tween::Alpha(Ref<GameObject>(group->gameObject()), 1, 0.4f);
    }
    // Tested only here, so that without a canvas the remote is still turned off and the backdrop
    // still fades in; the banner and buttons then keep their scene positions.
    if (!size) return;
    sizeCanvas = *size;
    // Heights are shares of the canvas: at 1000 units the banner slides along y = 300, retry stops
    // at -260 and skip at -110, above it.
    const float h = sizeCanvas.y;
    const float below = -float(Screen::height());
    Place(loseImg, {-800, h * 0.3f, 0});
    if (loseImg) Tween::MoveLocalX(loseImg, 0, 0.8f).SetEase(Ease::OutExpo).SetDelay(0.1f);
    Place(retryButton, {0, below, 0});
    if (retryButton)
        Tween::MoveLocalY(retryButton, h * -0.26f, 0.4f).SetEase(Ease::OutExpo).SetDelay(0.1f);
    Place(skipButton, {0, below, 0});
    if (skipButton)
        Tween::MoveLocalY(skipButton, h * -0.11f, 0.4f).SetEase(Ease::OutExpo).SetDelay(0.1f);
}

void GameOverPanal::RetryLevel() {
    if (GameManager::levelIndex > 1) return;
    LevelConfig::GoToLevelIfAny(SceneManager::ActiveSceneName(), "GameOverPanal");
}

void GameOverPanal::SkipLevel() {
    // Raised before the name is built from it: a count of 4 becomes 5 and asks for "Level 5".
    ++GameManager::levelIndex;
    LevelConfig::GoToLevelIfAny("Level " + std::to_string(GameManager::levelIndex),
                                "GameOverPanal");
}

}  // namespace zapper
