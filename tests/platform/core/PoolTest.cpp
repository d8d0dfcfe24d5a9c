// Template instances destroyed whole are kept and made new again: the game
// must not be able to tell a reused instance from a fresh copy.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "tests/platform/core/Probes.h"

namespace zapper::testing {
namespace {

// A root with a probe and a linker pointing at its child, which has a probe.
Json PooledTemplate() {
    return Json::parse(R"({
        "name": "Pooled", "tag": "Enemy", "position": [1, 2, 3],
        "components": [
            {"type": "Probe", "label": "root", "value": 3},
            {"type": "Linker", "target": "Child", "probe": "Child", "points": ["Child"], "speed": 2}
        ],
        "children": [
            {"name": "Child", "position": [0, 1, 0], "components": [{"type": "Probe", "label": "child"}]}
        ]
    })");
}

// Its Start launches a routine that counts once, half a second later.
class Ticker : public Component {
    ZAPPER_COMPONENT(Ticker, Component)
  public:
    static inline int ticks = 0;
    void Start() override { StartCoroutine(TickLater()); }
    Routine TickLater() {
        co_await WaitForSeconds(0.5);
        ++ticks;
    }
};
ZAPPER_DEFINE_COMPONENT(Ticker);

class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.content().AddTemplate("Pooled", PooledTemplate());
        world.content().AddTemplate(
            "Ticking", Json::parse(R"({"name": "Ticking", "components": [{"type": "Ticker"}]})"));
        Ticker::ticks = 0;
        Journal().clear();
    }
    World world;
};

// Plays with an instance (changes its fields, names, tag, transforms and
// handles), destroys it and returns its handles, now dead.
std::pair<Ref<GameObject>, Ref<GameObject>> PlayAndDestroy(World& world, GameObject*& root) {
    root = world.Instantiate("Pooled");
    GameObject* child = &root->transform().GetChild(0).gameObject();
    root->GetComponent<Probe>()->value = 99;
    root->SetName("Renamed");
    root->SetTag("Untagged");
    child->transform().SetLocalPosition({5, 5, 5});
    child->SetActive(false);
    auto* linker = root->GetComponent<Linker>();
    linker->speed = 7;
    linker->target = nullptr;
    linker->points.push_back(root);
    world.RunFrames(1);
    std::pair<Ref<GameObject>, Ref<GameObject>> refs{root, child};
    world.Destroy(*root);
    world.RunFrames(1);
    return refs;
}

TEST_F(PoolTest, AReusedInstanceIsAFreshCopyWithNewHandles) {
    GameObject* first = nullptr;
    auto [oldRoot, oldChild] = PlayAndDestroy(world, first);
    EXPECT_EQ(oldRoot.Get(), nullptr);
    EXPECT_EQ(world.FindByName("Renamed"), nullptr);

    GameObject& before = world.CreateObject("MadeInBetween");
    before.AddComponent<Probe>().label = "between";
    Journal().clear();
    GameObject* again = world.Instantiate("Pooled", {9, 0, 0}, Quaternion::identity());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, first) << "the destroyed instance was not reused";
    // The old handles stay dead: the reused objects have new generations.
    EXPECT_EQ(oldRoot.Get(), nullptr);
    EXPECT_EQ(oldChild.Get(), nullptr);
    EXPECT_NE(Ref<GameObject>(again), oldRoot);

    // The template's state, not the last incarnation's.
    GameObject& child = again->transform().GetChild(0).gameObject();
    EXPECT_EQ(again->name(), "Pooled");
    EXPECT_EQ(again->tag(), "Enemy");
    EXPECT_EQ(again->transform().localPosition(), Vector3(9, 0, 0));
    EXPECT_EQ(child.transform().localPosition(), Vector3(0, 1, 0));
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(again->GetComponent<Probe>()->value, 3);
    auto* linker = again->GetComponent<Linker>();
    EXPECT_EQ(linker->speed, 2);
    // Handles within the template point at this incarnation's objects.
    EXPECT_EQ(linker->target.Get(), &child);
    EXPECT_EQ(linker->probe.Get(), child.GetComponent<Probe>());
    ASSERT_EQ(linker->points.size(), 1u);
    EXPECT_EQ(linker->points[0].Get(), &child);

    // It wakes as a new copy does, and comes after what was made before it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake",
                                                   "child:OnEnable"}));
    EXPECT_EQ(world.FindByName("Pooled"), again);
    std::vector<Component*> probes;
    world.FindObjectsOfType(Probe::StaticType(), probes);
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(probes[0]->name(), "MadeInBetween");
    Journal().clear();
    world.RunFrames(1);
    // The object made in between had not started either: all three start,
    // and step, in creation order.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{
                  "between:Start", "root:Start", "child:Start", "between:FixedUpdate",
                  "root:FixedUpdate", "child:FixedUpdate", "between:Update", "root:Update",
                  "child:Update", "between:LateUpdate", "root:LateUpdate", "child:LateUpdate"}));
}

TEST_F(PoolTest, TheOldIncarnationsRoutinesDoNotRunOnTheNewOne) {
    GameObject* first = world.Instantiate("Ticking");
    world.RunFrames(2);  // started: its routine waits
    world.Destroy(*first);
    world.RunFrames(1);
    GameObject* again = world.Instantiate("Ticking");
    ASSERT_EQ(again, first) << "the destroyed instance was not reused";
    EXPECT_EQ(again->GetComponent<Ticker>()->RunningRoutineCount(), 0u);
    world.RunFrames(90);
    EXPECT_EQ(Ticker::ticks, 1) << "only the new incarnation's routine counts";
}

TEST_F(PoolTest, AnInstanceChangedInPlayIsFreedNotReused) {
    // A component added, or a child destroyed: what comes back is the
    // template's own shape either way.
    GameObject* a = world.Instantiate("Pooled");
    a->AddComponent<Probe>().label = "extra";
    GameObject* b = world.Instantiate("Pooled");
    world.Destroy(b->transform().GetChild(0).gameObject());
    world.RunFrames(1);
    world.Destroy(*a);
    world.Destroy(*b);
    world.RunFrames(1);
    for (int i = 0; i < 2; ++i) {
        GameObject* c = world.Instantiate("Pooled");
        EXPECT_EQ(c->components().size(), 2u);
        ASSERT_EQ(c->transform().childCount(), 1);
        EXPECT_EQ(c->GetComponent<Linker>()->target.Get(),
                  &c->transform().GetChild(0).gameObject());
    }
}

TEST_F(PoolTest, ANewTemplateDocumentIsNotServedFromTheOldPool) {
    GameObject* a = world.Instantiate("Pooled");
    world.Destroy(*a);
    world.RunFrames(1);
    Json changed = PooledTemplate();
    changed["components"][0]["value"] = 11;
    world.content().AddTemplate("Pooled", changed);
    EXPECT_EQ(world.Instantiate("Pooled")->GetComponent<Probe>()->value, 11);
}

}  // namespace
}  // namespace zapper::testing
