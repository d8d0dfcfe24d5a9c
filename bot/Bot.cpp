#include "bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "enemies/Enemy.h"
#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/render/Text3D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIModule.h"
#include "player/CameraLook.h"
#include "player/PlayerBehavior.h"
#include "player/RayBehavior.h"
#include "player/RemoteBehavior.h"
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
// Robots farther away stand beyond the next doorway: rooms are 20 units deep.
constexpr float kSight = 18.0f;
// The frame time the game runs at.
constexpr int kFramesPerSecond = 60;

// The count label a button shows: on it, or beside it named after it.
Text3D* CountLabel(const GameObject& button) {
    if (Text3D* label = button.GetComponentInChildren<Text3D>()) return label;
    GameObject* o = World::Current().FindByName(std::string(button.name()) + " Count");
    return o ? o->GetComponent<Text3D>() : nullptr;
}

// The presses left that a label shows ("2/3": the first number), or -1.
int ShownCount(const Text3D* label) {
    if (!label || !label->gameObject().activeInHierarchy() || label->text.empty() ||
        label->text[0] < '0' || label->text[0] > '9')
        return -1;
    return std::atoi(label->text.c_str());
}

// Whether the button looks unlocked: a locked or spent button is drawn lit
// like the rest of the world, an open one flat and bright.
bool LooksOpen(const GameObject& button) {
    const MeshRenderer* r = button.GetComponent<MeshRenderer>();
    // The material drawn is the shared one (a button's own copy once it changed).
    return r && r->sharedMaterial && r->sharedMaterial->shader &&
           r->sharedMaterial->shader->name() == "Unlit/Texture";
}

}  // namespace

Bot::Bot(BotInput& input, uint64_t seed, BotSkill skill, bool policy, bool goOn)
    : input_(input),
      rng_(seed * 0x9E3779B97F4A7C15ull + 0x0B07ull),
      skill_(std::move(skill)),
      policy_(policy),
      goOn_(goOn) {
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

int Bot::Frames(const int (&ms)[2]) {
    return rng_.Between(ms[0], ms[1]) * kFramesPerSecond / 1000;
}

void Bot::WatchPress() {
    if (watching_ < 0) return;
    const RemoteBehavior* remote = RemoteBehavior::intance.Get();
    const Animation* ani = remote ? remote->ani.Get() : nullptr;
    if (ani && ani->IsPlaying(PowerButtonName(Power(watching_)))) pressSeen_ = true;
    if (frame_ < watchUntil_) return;
    misses_[watching_] = pressSeen_ ? 0 : misses_[watching_] + 1;
    watching_ = -1;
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
        watching_ = -1;
        idleLooks_ = 0;
        labelsFound_ = false;
        std::fill(std::begin(misses_), std::end(misses_), 0);
    }
    WatchPress();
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

GameObject* Bot::PickTarget(const PlayerBehavior& walker, const char* tag, bool far) {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    World::Current().FindAllWithTag(tag, scan_);
    const Vector3 me = walker.transform().position();
    const float h = float(Screen::height());
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* o : scan_) {
        const Enemy* e = o->GetComponent<Enemy>();
        if (!e) continue;
        const float d = (o->transform().position() - me).Magnitude();
        if (d > kSight && !far) continue;
        // Only what lies ahead of the view: on screen, or off its sides where
        // the player saw it a moment ago.
        const Vector3 at = camera->WorldToScreenPoint(o->transform().position());
        if (at.z <= 0 || at.y < -0.5f * h || at.y > 1.5f * h) continue;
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
    Target kind = Target::Hostile;
    GameObject* target = PickTarget(walker, "Enemy");
    // Only allies hurt the boss: with no hostile robot in sight, a bystander
    // gets the channel switch, which often makes it an ally, and an ally the
    // shrink, which makes it faster.
    if (!target && bossLevel) {
        kind = Target::Bystander;
        target = PickTarget(walker, "Neutral");
    }
    if (!target && bossLevel) {
        kind = Target::Ally;
        target = PickTarget(walker, "Ally");
    }
    // The walk does not go on, so a hostile robot is left somewhere: one
    // blown or pulled far off, or out of view.
    const bool stuck = idleLooks_ > 60;
    if (!target && stuck) {
        kind = Target::Hostile;
        target = PickTarget(walker, "Enemy", true);
    }
    if (!target) {
        aimedAt_ = {};
        if (++idleLooks_ > 90) LookAround();
        return;
    }
    idleLooks_ = 0;
    static constexpr const char* kTags[] = {"Enemy", "Neutral", "Ally"};
    // The beam shows by its colour that it marks a robot of this room: fire
    // at the one it touches.
    GameObject* marked = beam.isHit ? beam.hitInfo.gameObject() : nullptr;
    if (marked && marked->CompareTag(kTags[int(kind)]) && marked->GetComponent<Enemy>()) {
        const float d =
            (marked->transform().position() - walker.transform().position()).Magnitude();
        if (!IsPending(*marked) || d <= kTooClose) {
            if (frame_ < nextTapAt_) return;
            if (TapPower(*marked, kind, bossLevel)) return;
            if (kind != Target::Hostile) {
                // Nothing left for it: leave it for a while (an ally for good).
                pending_.push_back(
                    {Ref<GameObject>(marked), frame_ + (kind == Target::Ally ? 1u << 30 : 60)});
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
        // Something keeps standing in the way, or the beam never takes it (it
        // stands in another room): try another robot for a while.
        pending_.push_back({Ref<GameObject>(target), frame_ + 30});
        aimTries_ = 0;
        return;
    }
    AimAt(*target, look, beam);
}

void Bot::LookAround() {
    // A wide sweep across the upper screen, one way and then the other.
    const float w = float(Screen::width()), h = float(Screen::height());
    const Vector2 from{w / 2 - sweep_ * 0.3f * w, 0.7f * h};
    if (!FreeForTheWorld(from)) return;
    input_.Drag(from, from + Vector2{sweep_ * 0.6f * w, 0}, 12);
    sweep_ = -sweep_;
    idleLooks_ = 61;
    wait_ = 14 + Frames(skill_.reactionMs);
}

namespace {

// The turn, in degrees sideways and up, from the view's middle to a point
// on screen: what the field of view shows there.
Vector2 TurnTo(Vector3 screen, const Camera& camera) {
    const float w = float(Screen::width()), h = float(Screen::height());
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float nx = (screen.x - w / 2) / (h / 2), ny = (screen.y - h / 2) / (h / 2);
    return {std::atan(nx * tanHalf) * Mathf::Rad2Deg, std::atan(ny * tanHalf) * Mathf::Rad2Deg};
}

}  // namespace

void Bot::AimAt(GameObject& robot, CameraLook& look, RayBehavior& beam) {
    const Camera* camera = Camera::main();
    const GameObject* tip = beam.remotePos.Get();
    if (!camera || !tip) return;
    // Where the beam points on screen, seen at the robot's distance (it
    // leaves the remote's tip, off the view's middle), and where the robot
    // is; each retry aims a little higher or lower on its body.
    static constexpr float kHeights[] = {0.2f, 0.6f, -0.2f, 0.9f};
    const Vector3 point = robot.transform().position() + Vector3{0, kHeights[aimTries_ % 4], 0};
    const Vector3 from = tip->transform().position();
    const float reach = (point - from).Magnitude();
    const Vector3 beamEnd = from + tip->transform().forward() * reach;
    const Vector3 robotOnScreen = camera->WorldToScreenPoint(point);
    const Vector3 beamOnScreen = camera->WorldToScreenPoint(beamEnd);
    if (robotOnScreen.z <= 0 || beamOnScreen.z <= 0) return;
    const Vector2 turn = TurnTo(robotOnScreen, *camera) - TurnTo(beamOnScreen, *camera);
    // The look speed the player has learnt: degrees a pixel of drag turns.
    const float perPixel = look.DegreesPerPixel();
    float dx = turn.x / perPixel;
    float dy = turn.y / perPixel;
    // A finger stays on the screen: a long turn takes several drags.
    const float w = float(Screen::width()), h = float(Screen::height());
    const float scale = std::min({1.0f, 0.8f * w / std::max(std::fabs(dx), 1.0f),
                                  0.35f * h / std::max(std::fabs(dy), 1.0f)});
    dx *= scale;
    dy *= scale;
    // The hand is not exact: the drag ends off its aim, and may run past it.
    const float length = std::sqrt(dx * dx + dy * dy);
    if (skill_.overshoot > 0 && length > 1) {
        const float past = float(rng_.Between(0, 1000)) / 1000.0f * float(skill_.overshoot) * w;
        dx += dx / length * past;
        dy += dy / length * past;
    }
    if (skill_.aimNoise > 0) {
        const float spread = float(skill_.aimNoise) * w;
        dx += float(rng_.Between(-1000, 1000)) / 1000.0f * spread;
        dy += float(rng_.Between(-1000, 1000)) / 1000.0f * spread;
    }
    // Drags start on the upper half of the screen, away from the remote,
    // where no part of the canvas would take the press.
    Vector2 start;
    bool free = false;
    for (int tries = 0; tries < 8 && !free; ++tries) {
        const float jitterX = float(int(rng_.Next() % 161) - 80);
        const float jitterY = float(int(rng_.Next() % 121) - 60) * float(tries) / 4;
        start = {std::clamp(w / 2 - dx / 2 + jitterX, 0.05f * w, 0.95f * w),
                 std::clamp(0.66f * h - dy / 2 + jitterY, 0.52f * h, 0.85f * h)};
        free = FreeForTheWorld(start);
    }
    if (!free) {
        wait_ = 5;
        return;
    }
    // As fast as the skill's finger moves, never in less than a few frames.
    const float travel = std::sqrt(dx * dx + dy * dy) / w;
    const int frames =
        std::max(4, int(std::lround(travel / float(skill_.dragSpeed) * float(kFramesPerSecond))) +
                        int(rng_.Next() % 4));
    input_.Drag(start, start + Vector2{dx, dy}, frames);
    // The drag's frames, a physics step for the beam to look again, then the
    // time to see where it went.
    wait_ = frames + 2 + Frames(skill_.reactionMs);
}

bool Bot::TapPower(GameObject& robot, Target target, bool bossLevel) {
    const Enemy* e = robot.GetComponent<Enemy>();
    if (!e) return false;
    ButtonState states[kPowerCount];
    GameObject* objects[kPowerCount] = {};
    for (int i = 0; i < kPowerCount; ++i) {
        const Power p = Power(i);
        GameObject* o = World::Current().FindByName(PowerButtonName(p));
        if (!o || !o->activeInHierarchy()) continue;
        objects[i] = o;
        // A count the button shows is believed; otherwise the bot goes by
        // its own taps that did nothing.
        // Looked up once a level: a name built per tap would allocate.
        if (!labelsFound_) labels_[i] = Ref<Text3D>(CountLabel(*o));
        const int shown = ShownCount(labels_[i].Get());
        states[i].presses = shown >= 0 ? shown : misses_[i] >= skill_.missesToGiveUp ? 0 : 1;
        states[i].usable = !IsUnlockable(p) || LooksOpen(*o);
    }
    labelsFound_ = true;
    const int choice = ChoosePower(e->typeEnemy, target, bossLevel ? skill_.bossChannel : 1, states,
                                   skill_.powerWeights, rng_.Next());
    if (choice < 0) return false;
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vector3 at = camera->WorldToScreenPoint(objects[choice]->transform().position());
    // A panel's button over the remote's would take the tap.
    if (!FreeForTheWorld({at.x, at.y})) return false;
    input_.Tap({at.x, at.y});
    ++taps_[choice];
    watching_ = choice;
    watchUntil_ = frame_ + 6;
    pressSeen_ = false;
    nextTapAt_ = frame_ + uint64_t(Frames(skill_.tapGapMs));
    wait_ = 3 + kSettle[choice].wait + Frames(skill_.reactionMs) / 2;
    uint64_t leave = uint64_t(kSettle[choice].leave);
    // An ally is shrunk once.
    if (target == Target::Ally) leave = 1u << 30;
    if (leave > 0) pending_.push_back({Ref<GameObject>(&robot), frame_ + 3 + leave});
    return true;
}

}  // namespace zapper
