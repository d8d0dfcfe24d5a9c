#include "bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIModule.h"
#include "player/CameraLook.h"
#include "player/PlayerBehavior.h"
#include "player/RayBehavior.h"
#include "powers/Button.h"

namespace zapper {

namespace {

// After a tap, the frames until the power has shown its effect (the tap
// itself takes three), and how long the bot then leaves that robot to it.
struct Settle {
    int wait;
    int leave;
};
constexpr Settle kSettle[kPowerCount] = {
    {10, 0},    // laser: gone 0.1 s later
    {20, 40},   // wind push: flying sideways
    {20, 200},  // black hole: the robot walks into it and goes 1.5 s later
    {30, 45},   // thrown character: in flight
    {6, 0},     // grow
    {6, 0},     // shrink
    {36, 0},    // channel switch: 0.5 s of transition
    {4, 0},     // on/off
    {4, 0},     // mute
};

bool IsUnlockable(Power p) {
    return p == Power::Laser || p == Power::WindPush || p == Power::BlackHole || p == Power::Wombix;
}

// A robot that stands this close is never left to a power still working on it.
constexpr float kTooClose = 3.5f;

}  // namespace

Bot::Bot(BotInput& input, uint64_t seed, bool policy, bool goOn)
    : input_(input), rng_(seed * 0x9E3779B97F4A7C15ull + 0x0B07ull), policy_(policy), goOn_(goOn) {
    pending_.reserve(64);
    scan_.reserve(64);
}

namespace {

GameObject* CanvasElement(const char* path) {
    GameObject* at = World::Current().FindByName("Canvas");
    for (std::string_view rest = path; at && !rest.empty();) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        GameObject* next = nullptr;
        for (Transform* c : at->transform().children())
            if (c->gameObject().name() == name) next = &c->gameObject();
        at = next;
    }
    return at;
}

bool CentreOf(const GameObject& element, Vector2& out) {
    const RectTransform* rect = element.GetComponent<RectTransform>();
    if (!rect) return false;
    Vector2 corners[4];
    rect->GetScreenCorners(corners);
    out = (corners[0] + corners[2]) * 0.5f;
    return out.x > 0 && out.y > 0 && out.x < float(Screen::width()) &&
           out.y < float(Screen::height());
}

}  // namespace

bool Bot::Visible(const char* path) const {
    const GameObject* o = CanvasElement(path);
    return o && o->activeInHierarchy();
}

bool Bot::FreeForTheWorld(Vector2 at) const {
    return !UIModule::Of(World::Current()).ClaimsPointer(at);
}

bool Bot::TapCanvasButton(const char* path) {
    GameObject* o = CanvasElement(path);
    Vector2 at;
    if (!o || !o->activeInHierarchy() || !CentreOf(*o, at)) return false;
    // Only where the press would reach this button: it has come to rest on
    // screen and nothing lies over it.
    const UIButton* button = UIModule::Of(World::Current()).ButtonAt(at);
    if (!button || &button->gameObject() != o || !button->interactable) return false;
    input_.Tap(at);
    ++panelTaps_;
    wait_ = 20;
    return true;
}

// The panels, as a player meets them; true while they have the player's
// attention (nothing else to do this frame).
bool Bot::Panels() {
    if (!played_) {
        if (Visible("InPlay") && !Visible("Start")) {
            played_ = true;
            return false;
        }
        // A person takes a moment to find the Play button.
        if (frame_ >= uint64_t(playAt_)) TapCanvasButton("Start/Play");
        return true;
    }
    if (Visible("ClearRoom") || Visible("GameOver")) {
        if (!goOn_) return true;
        // Next level; on an offer, pass (taking it needs a rewarded advert);
        // after a loss, try again.
        if (!TapCanvasButton("ClearRoom/Next") && !TapCanvasButton("ClearRoom/Unlock/LostIt"))
            TapCanvasButton("GameOver/Retry");
        return true;
    }
    return false;
}

void Bot::Step() {
    ++frame_;
    // A new level scene: start over from its start panel.
    const std::string& scene = World::Current().activeSceneName();
    if (scene != sceneName_) {
        sceneName_ = scene;
        played_ = false;
        wait_ = 0;
        playAt_ = int(frame_) + 40 + int(rng_.Next() % 24);
        pending_.clear();
        aimedAt_ = {};
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (Panels()) return;
    if (!policy_) return;
    PlayerBehavior* walker = FindObjectOfType<PlayerBehavior>();
    CameraLook* look = FindObjectOfType<CameraLook>();
    RayBehavior* beam = FindObjectOfType<RayBehavior>();
    if (!walker || !look || !beam) return;
    // While the player walks the beam stands still; nothing to do.
    if (walker->isMoving) return;
    Act(*walker, *look, *beam);
}

bool Bot::IsPending(const GameObject& robot) const {
    for (const Pending& p : pending_)
        if (p.robot.Get() == &robot && p.until > frame_) return true;
    return false;
}

GameObject* Bot::PickTarget(const PlayerBehavior& walker, const char* tag) {
    World::Current().FindAllWithTag(tag, scan_);
    const Vector3 me = walker.transform().position();
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* o : scan_) {
        const Enemy* e = o->GetComponent<Enemy>();
        if (!e || e->roomId != walker.idRoomIn) continue;
        const float d = (o->transform().position() - me).Magnitude();
        if (IsPending(*o) && d > kTooClose) continue;
        // A summoner brings more robots the longer it stands: it counts as
        // nearer than it is.
        const float score = d - (e->typeEnemy == TypeEnemy::Summon ? 5.0f : 0.0f);
        if (!best || score < bestScore) {
            best = o;
            bestScore = score;
        }
    }
    return best;
}

void Bot::Act(PlayerBehavior& walker, CameraLook& look, RayBehavior& beam) {
    // Forget robots that are gone or whose time is up.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const Pending& p) { return !p.robot || p.until <= frame_; }),
                   pending_.end());
    const bool bossLevel = GameObject::FindWithTag("Boss") != nullptr;
    GameObject* target = PickTarget(walker, "Enemy");
    // Only allies hurt the boss: with no hostile robot in the room, a
    // bystander gets the channel switch, which often makes it an ally.
    const bool recruiting = !target && bossLevel;
    if (recruiting) target = PickTarget(walker, "Neutral");
    if (!target) {
        aimedAt_ = {};
        return;
    }
    // The beam already marks a robot of this room the bot wants: fire at it.
    GameObject* marked = beam.isHit ? beam.hitInfo.gameObject() : nullptr;
    if (marked && marked->CompareTag(recruiting ? "Neutral" : "Enemy")) {
        const Enemy* e = marked->GetComponent<Enemy>();
        const float d =
            (marked->transform().position() - walker.transform().position()).Magnitude();
        if (e && e->roomId == walker.idRoomIn && (!IsPending(*marked) || d <= kTooClose)) {
            if (TapPower(*marked, bossLevel, recruiting)) return;
            if (recruiting) {
                pending_.push_back({Ref<GameObject>(marked), frame_ + 60});
                return;
            }
            ++framesWithoutPower_;
            wait_ = 10;
            return;
        }
    }
    if (aimedAt_.Get() == target) {
        ++aimTries_;
    } else {
        aimedAt_ = target;
        aimTries_ = 0;
    }
    if (aimTries_ >= 4) {
        // Something keeps standing in the way: try another robot for a while.
        pending_.push_back({Ref<GameObject>(target), frame_ + 30});
        aimTries_ = 0;
        return;
    }
    AimAt(*target, look, beam);
}

void Bot::AimAt(GameObject& robot, CameraLook& look, RayBehavior& beam) {
    // The beam leaves the remote's tip along the view's forward axis, and the
    // tip swings with the view: solve the turn for where the tip will be.
    const Transform& view = look.transform();
    const Vector3 tipInView = view.InverseTransformPoint(beam.remotePos->transform().position());
    // Each retry aims a little higher or lower on the robot's body.
    static constexpr float kHeights[] = {0.2f, 0.6f, -0.2f, 0.9f};
    const Vector3 point = robot.transform().position() + Vector3{0, kHeights[aimTries_ % 4], 0};
    float yaw = look.yaw, pitch = look.pitch;
    for (int i = 0; i < 8; ++i) {
        const Vector3 tip = view.position() + Quaternion::Euler(pitch, yaw, 0) * tipInView;
        const Vector3 dir = (point - tip).Normalized();
        float heading = Mathf::Heading(dir.x, dir.z);
        if (heading < 0) heading += 360;
        yaw = std::clamp(heading, 90.0f, 270.0f);
        pitch = std::clamp(-Mathf::Asin(dir.y) * Mathf::Rad2Deg, -20.0f, 30.0f);
    }
    const float perPixel = look.DegreesPerPixel();
    float dx = Mathf::DeltaAngle(look.yaw, yaw) / perPixel;
    float dy = -(pitch - look.pitch) / perPixel;
    // A finger stays on the screen: a long turn takes several drags.
    const float w = float(Screen::width()), h = float(Screen::height());
    const float scale = std::min({1.0f, 0.8f * w / std::max(std::fabs(dx), 1.0f),
                                  0.35f * h / std::max(std::fabs(dy), 1.0f)});
    dx *= scale;
    dy *= scale;
    // Drags start on the upper half of the screen, away from the remote,
    // where no part of the canvas would take the press.
    Vector2 from;
    bool free = false;
    for (int tries = 0; tries < 8 && !free; ++tries) {
        const float jitterX = float(int(rng_.Next() % 161) - 80);
        const float jitterY = float(int(rng_.Next() % 121) - 60) * float(tries) / 4;
        from = {std::clamp(w / 2 - dx / 2 + jitterX, 0.05f * w, 0.95f * w),
                std::clamp(0.66f * h - dy / 2 + jitterY, 0.52f * h, 0.85f * h)};
        free = FreeForTheWorld(from);
    }
    if (!free) {
        wait_ = 5;
        return;
    }
    const int frames = 6 + int(rng_.Next() % 4);
    input_.Drag(from, from + Vector2{dx, dy}, frames);
    // The drag's frames, then a physics step for the beam to look again.
    wait_ = frames + 4;
}

bool Bot::TapPower(GameObject& robot, bool bossLevel, bool recruit) {
    const Enemy* e = robot.GetComponent<Enemy>();
    if (!e) return false;
    ButtonState states[kPowerCount];
    GameObject* objects[kPowerCount] = {};
    for (int i = 0; i < kPowerCount; ++i) {
        const Power p = Power(i);
        GameObject* o = World::Current().FindByName(PowerButtonName(p));
        const Button* b = o ? o->GetComponent<Button>() : nullptr;
        const Collider* c = o ? o->GetComponent<Collider>() : nullptr;
        if (!b || !c) continue;
        objects[i] = o;
        states[i].presses = b->numCanPress;
        states[i].usable = c->enabled() && (!IsUnlockable(p) || b->isEnable);
    }
    const int channel = int(Power::Channel);
    const int choice = recruit
                           ? (states[channel].usable && states[channel].presses > 0 ? channel : -1)
                           : ChoosePower(e->typeEnemy, bossLevel, states);
    if (choice < 0) return false;
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vector3 at = camera->WorldToScreenPoint(objects[choice]->transform().position());
    // A panel's button over the remote's would take the tap.
    if (!FreeForTheWorld({at.x, at.y})) return false;
    input_.Tap({at.x, at.y});
    ++taps_[choice];
    wait_ = 3 + kSettle[choice].wait;
    if (kSettle[choice].leave > 0)
        pending_.push_back({Ref<GameObject>(&robot), frame_ + 3 + uint64_t(kSettle[choice].leave)});
    return true;
}

}  // namespace zapper
