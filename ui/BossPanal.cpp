/*
 * Switches the in-play panel between level progress and boss health bar, and slides its elements
 * into place. OnEnable lays out the panel but does not switch between the two groups, so a choice
 * made by EnterBossRoom while the panel was hidden still holds when it opens.
 */
#include "ui/BossPanal.h"

#include <string>

#include "core/GameManager.h"
#include "enemies/BossHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "ui/LevelProcessUI.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(BossPanal, [](FieldList<BossPanal>& f) {
    f.Field("bossHealth", &BossPanal::bossHealth);
    f.Field("bossProcess", &BossPanal::bossProcess);
    f.Field("returnBtn", &BossPanal::returnBtn);
    f.Field("skipBtn", &BossPanal::skipBtn);
    f.Field("bossPreview", &BossPanal::bossPreview);
    f.Field("levelsPreview", &BossPanal::levelsPreview);
    f.Field("levelProcessUI", &BossPanal::levelProcessUI);
    f.Field("canvas", &BossPanal::canvas);
    f.Field("tutorialUI", &BossPanal::tutorialUI);
});

namespace {

constexpr float kDropTime = 0.8f;
constexpr float kDropDelay = 0.5f;

// The element jumps to `from` at once, waits 0.5 s there, then moves for 0.8 s. Only y is
// animated, so x and z keep their values from `from`.
void DropIn(const Ref<GameObject>& element, Vector3 from, float toY) {
    GameObject* o = element.Get();
    if (!o) return;
    o->transform().SetLocalPosition(from);
    Tween::MoveLocalY(element, toY, kDropTime).SetEase(Ease::OutExpo).SetDelay(kDropDelay);
}

void SetShown(const Ref<GameObject>& element, bool shown) {
    if (GameObject* o = element.Get()) o->SetActive(shown);
}

}  // namespace

void BossPanal::OnEnable() {
    const int level = GameManager::levelIndex;
    // Levels count from 1 and places from 0: level 8 gives 7, level 9 gives 0. Level 0 gives -1,
    // as C++ keeps the sign of the remainder.
    if (LevelProcessUI* progress = levelProcessUI.Get()) progress->GetLevelProcess((level - 1) % 8);
    if (RectTransform* rect = canvas.Get()) {
        sizeCanvas = rect->rect().size();
        const float h = sizeCanvas.y;
        // Start heights come from the screen, end heights from the canvas: 0.44 of a canvas 1920
        // high is 844.8.
        const float top = float(Screen::height());
        DropIn(bossProcess, {0, top, 0}, 0);
        DropIn(returnBtn, {-300, top, 0}, 0.44f * h);
        DropIn(skipBtn, {280, top, 0}, 0.44f * h);
        DropIn(bossPreview, {140, top, 0}, 0.35f * h);
        DropIn(levelsPreview, {-47, top, 0}, 0.35f * h);
    } else if (!reportedNoCanvas) {
        reportedNoCanvas = true;
        Log::Info("BossPanal on object '" + gameObject().name() +
                  "': canvas is not set; the panel keeps its scene layout");
    }
    SetShown(tutorialUI, level == 2 || level == 9);
}

void BossPanal::EnterBossRoom() {
    SetShown(bossHealth, true);
    if (GameObject* group = bossHealth.Get()) {
        // The search includes inactive objects, because the panel above the bar may still be
        // hidden.
        if (BossHealth* bar = group->GetComponentInChildren<BossHealth>(true)) bar->GetBossHealth();
        DropIn(bossHealth, {0, 350, 0}, 0);
    }
    SetShown(bossProcess, false);
}

// Neither group is moved here, so the progress reappears where it was left.
void BossPanal::ClearBossRoom() {
    SetShown(bossProcess, true);
    SetShown(bossHealth, false);
}

}  // namespace zapper
