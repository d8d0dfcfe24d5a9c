#include "ui/FirstPlayGuide.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/WholeFile.h"
#include "platform/ui/ButtonHandlers.h"
#include "platform/ui/Text.h"
#include "player/RayBehavior.h"
#include "powers/Button.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(FirstPlayGuide, [](FieldList<FirstPlayGuide>& f) {
    f.Field("hint", &FirstPlayGuide::hint);
    f.Field("hintText", &FirstPlayGuide::hintText);
    f.Field("skipButton", &FirstPlayGuide::skipButton);
    f.Field("key", &FirstPlayGuide::key);
    f.Field("steps", &FirstPlayGuide::steps);
});
ZAPPER_BUTTON_HANDLER(FirstPlayGuide, Skip);

namespace {
void SetShown(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

Button* KeyNamed(const std::string& name) {
    GameObject* o = name.empty() ? nullptr : World::Current().FindByName(name);
    return o ? o->GetComponent<Button>() : nullptr;
}
}  // namespace

bool FirstPlayGuide::Seen() {
    std::error_code ignored;
    return std::filesystem::exists(DataFile(kSeenFile), ignored);
}

void FirstPlayGuide::OnEnable() {
    // Play has begun (the in-play panel opens): the guide runs on the first
    // level of a first start only.
    step_ = -1;
    if (GameManager::levelIndex == 1 && !steps.empty() && !Seen()) {
        Show(0);
        return;
    }
    SetShown(hint, false);
    SetShown(skipButton, false);
}

void FirstPlayGuide::OnDisable() {
    Pulse(0);  // a level won or lost mid-step leaves the key as it was
}

void FirstPlayGuide::Show(int step) {
    step_ = step;
    stepTime_ = 0;
    SetShown(hint, true);
    SetShown(skipButton, true);
    if (step != 1) Pulse(0);
    if (Text* t = hintText.Get()) t->text = steps[size_t(step) < steps.size() ? step : 0];
    if (step == 1)
        if (Button* b = KeyNamed(key)) pressesAtStep_ = b->numCanPress;
}

void FirstPlayGuide::Update() {
    if (step_ < 0) return;
    stepTime_ += Time::deltaTime();
    switch (step_) {
        case 0: {
            const RayBehavior* beam = FindObjectOfType<RayBehavior>();
            if (beam && beam->isHit) Show(1);
            break;
        }
        case 1: {
            const Button* b = KeyNamed(key);
            if (!b || b->numCanPress >= pressesAtStep_) {
                Pulse(kPulse * std::fabs(Mathf::Sin(stepTime_ * 5)));
            } else if (steps.size() > 2) {
                Show(2);
            } else {
                Finish();
            }
            break;
        }
        default:
            if (stepTime_ >= kLastStepSeconds) Finish();
            break;
    }
}

void FirstPlayGuide::Pulse(float swell) {
    // The key is part of the 3D remote; its tap area swells with it, which
    // only helps the tap the guide asks for.
    GameObject* keyObject = key.empty() ? nullptr : World::Current().FindByName(key);
    if (!keyObject) return;
    if (!pulsing_) {
        if (swell == 0) return;
        keyScale_ = keyObject->transform().localScale();
        pulsing_ = true;
    }
    keyObject->transform().SetLocalScale(keyScale_ * (1 + swell));
    if (swell == 0) pulsing_ = false;
}

void FirstPlayGuide::Skip() {
    Finish();
}

void FirstPlayGuide::Finish() {
    step_ = -1;
    Pulse(0);
    SetShown(hint, false);
    SetShown(skipButton, false);
    // An empty file: its presence is the record. A failed write only means
    // the guide shows again next time; the message says where it failed.
    std::string error;
    if (!ReplaceWholeFile(DataFile(kSeenFile), std::span<const std::uint8_t>{}, error, nullptr,
                          DataDirectorySync()))
        Log::Warning("FirstPlayGuide: the guide could not be marked as seen: " + error);
}

}  // namespace zapper
