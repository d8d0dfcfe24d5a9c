// The window build played by mouse through SDL's own event queue: drag to
// aim the beam at a robot of room 1, click the laser, and the robot is out
// of the fight. The calls made by hand are those of the start panel's
// Play button, as in the headless room test.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/FrontEnd.h"
#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "enemies/TvNormal.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "player/CameraLook.h"
#include "player/RayBehavior.h"
#include "player/RemoteBehavior.h"
#include "powers/Button.h"
#include "tests/support/Finger.h"
#include "tests/support/OffscreenGame.h"

namespace zapper {
namespace {

// Turns pointer gestures into SDL events and steps the game so that it reads them, which lets the
// test play through the same queue as a real mouse. MoveTo and Button only push events; nothing
// reaches the game until Frames runs. The test readies room 1, drags until the beam rests on one
// robot, clicks the laser and checks that a press was spent and the robot is gone or dead.
class Mouse {
  public:
    explicit Mouse(FrontEnd& game) : game_(game) {}

    // Pixels from the bottom-left, as the game reads them; SDL counts from the top.
    void MoveTo(Vector2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = int(std::lround(p.x));
        // On a screen 960 high, a y of 816 from the bottom becomes 144 from the top.
        e.motion.y = int(std::lround(float(Screen::height()) - p.y));
        SDL_PushEvent(&e);
        at_ = p;
    }
    // Presses or releases where the last MoveTo left the pointer, so a MoveTo has to come first.
    void Button(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(std::lround(at_.x));
        e.button.y = int(std::lround(float(Screen::height()) - at_.y));
        SDL_PushEvent(&e);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game_.Step(1.0 / 60.0, false);
    }
    // The pointer settles at the start for a frame before the press, so the jump there is not part
    // of the drag. Each step then gets its own frame, and the last one lands exactly on the full
    // offset.
    void Drag(float dx, float dy, int steps = 8) {
        Vector2 from{Screen::width() * 0.5f, Screen::height() * 0.85f};
        MoveTo(from);
        Frames(1);
        Button(true);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            MoveTo(from + Vector2{dx, dy} * (float(i) / float(steps)));
            Frames(1);
        }
        Button(false);
        Frames(1);
    }
    void Click(Vector3 screen) {
        MoveTo({screen.x, screen.y});
        Frames(1);
        Button(true);
        Frames(1);
        Button(false);
        Frames(2);
    }

  private:
    FrontEnd& game_;
    Vector2 at_;
};

TEST(ZapByMouse, DraggingToAimAndClickingTheLaserZapsARobot) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs an OpenGL context; node has no WebGL (the browser test draws)";
#endif
    GameManager::isTesting = true;  // the pointer path of the look
    std::unique_ptr<FrontEnd> game;
    ASSERT_NO_FATAL_FAILURE(testing::StartLevelOneOffscreen(game));
    World& world = game->world();
    Mouse mouse(*game);
    mouse.Frames(19);
    // Everything is switched off first so that only room 1's enemies take part.
    EnemyController::enemyManager->DisableAllEnemy();
    EnemyController::enemyManager->EnableEnemyInRoom(1);
    RemoteBehavior::intance->EnableButtons();
    for (GameObject* skill : world.FindAllWithTag("Skill")) {
        auto* power = skill->GetComponent<zapper::Button>();
        power->isEnable = true;
        power->EnableButton();
    }
    mouse.Frames(1);

    auto* look = FindObjectOfType<CameraLook>();
    auto* beam = FindObjectOfType<RayBehavior>();
    ASSERT_TRUE(look && beam);
    GameObject* robot = nullptr;
    for (GameObject* o2 : world.FindAllWithTag("Enemy"))
        if (o2->GetComponent<Enemy>()->roomId == 1) robot = o2;
    ASSERT_NE(robot, nullptr);
    // The zap may destroy the robot, so the last check goes through this reference, which tests
    // false once its object is gone, and not through the raw pointer.
    Ref<GameObject> target(robot);

    // Each attempt works out the drag afresh from where the view now points. Hitting something
    // else does not count, and no drag is made if the beam is already on the robot.
    for (int attempt = 0; attempt < 3 && !(beam->isHit && beam->hitInfo.gameObject() == robot);
         ++attempt) {
        const Vector2 drag = testing::AimDrag(robot->transform().position(), *look, *beam);
        mouse.Drag(drag.x, drag.y);
    }
    ASSERT_TRUE(beam->isHit);
    ASSERT_EQ(beam->hitInfo.gameObject(), robot);

    GameObject* laser = world.FindByName("Skill_01");
    ASSERT_NE(laser, nullptr);
    const int before = laser->GetComponent<zapper::Button>()->numCanPress;
    // The laser is an object in the scene, so its position is projected to the screen pixels that
    // Click expects.
    mouse.Click(Camera::main()->WorldToScreenPoint(laser->transform().position()));
    EXPECT_EQ(laser->GetComponent<zapper::Button>()->numCanPress, before - 1);
    mouse.Frames(30);
    EXPECT_TRUE(!target || target->CompareTag("Dead")) << "the robot still fights";
}

}  // namespace
}  // namespace zapper
