/*
 * Checks the world's lookups by tag, name, component type and module. The tag test makes random
 * changes and, after each frame, compares the registry with a plain scan over the objects,
 * contents and order alike. The other tests use small fixed worlds to pin down which match wins:
 * the earliest created active object, or the module that joined first.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace zapper::testing {
namespace {

// The registries must give exactly what a scan over every object would.
std::vector<GameObject*> ScanTag(World& w, const std::string& tag) {
    // Follows the order of AllObjects(), which the registry's answer has to share because the
    // vectors are compared element by element.
    std::vector<GameObject*> out;
    for (GameObject* o : w.AllObjects())
        if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o);
    return out;
}

TEST(FindsTest, TagRegistryMatchesAScanThroughRetagsActivationAndRemoval) {
    World world;
    // A fixed seed makes every run perform the same changes, so a failing round can be repeated.
    Random::InitState(7);
    const std::vector<std::string> tags = {"Enemy", "Ally", "Neutral", "Dead"};
    // Handles instead of raw pointers: once an object is swept its entry reads null and is skipped
    // below.
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 200; ++i)
        objects.emplace_back(&world.CreateObject("o" + std::to_string(i)));
    for (int round = 0; round < 50; ++round) {
        for (int k = 0; k < 20; ++k) {
            // Range must exclude its upper end, or the index could run past the vector. Range(0,
            // 4) below thus gives 0 to 3, with 3 falling to default.
            GameObject* o = objects[size_t(Random::Range(0, int(objects.size())))].Get();
            if (!o) continue;
            switch (Random::Range(0, 4)) {
                case 0:
                    o->SetTag(tags[size_t(Random::Range(0, 4))]);
                    break;
                case 1:
                    o->SetActive(!o->activeSelf());
                    break;
                case 2:
                    // The object stays reachable until the frame, so a later pass of the same
                    // round may retag, toggle or destroy it again.
                    Destroy(o);
                    break;
                default:
                    objects.emplace_back(&world.CreateObject("late"));
                    break;
            }
        }
        // The comparison waits for the sweep, so objects marked in this round are gone from both
        // sides.
        world.Frame(1.0 / 60);
        for (auto& t : tags) {
            ASSERT_EQ(world.FindAllWithTag(t), ScanTag(world, t))
                << "round " << round << " tag " << t;
            auto scan = ScanTag(world, t);
            ASSERT_EQ(world.FindWithTag(t), scan.empty() ? nullptr : scan.front());
        }
    }
}

TEST(FindsTest, FindsByNameAndTypeSkipInactiveAndFollowCreationOrder) {
    World world;
    auto& a = world.CreateObject("same");
    auto& b = world.CreateObject("same");
    a.AddComponent<DerivedProbe>();
    b.AddComponent<Probe>();
    EXPECT_EQ(world.FindByName("same"), &a);
    a.SetActive(false);
    EXPECT_EQ(world.FindByName("same"), &b);
    a.SetActive(true);
    b.SetName("renamed");
    EXPECT_EQ(world.FindByName("renamed"), &b);
    // A base type finds its subclasses.
    auto probes = FindObjectsOfType<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    // a was created first, so its DerivedProbe leads the list, found here through its base type.
    EXPECT_EQ(probes[0], a.GetComponent<Probe>());
    EXPECT_EQ(FindObjectsOfType<DerivedProbe>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<Linker>(), nullptr);
}

// Modules are found by class or by an interface one implements, the first
// added winning; a type asked for before its module joins is found after.
class Greeter {
  public:
    virtual ~Greeter() = default;
};
class FirstModule : public EngineModule, public Greeter {};
class SecondModule : public EngineModule, public Greeter {};

TEST(FindsTest, ModulesAreFoundByClassOrInterfaceAfterTheyJoin) {
    World world;
    // These empty answers must not stick: a remembered null would make the lookups after AddModule
    // fail.
    EXPECT_EQ(world.GetModule<Greeter>(), nullptr);
    EXPECT_EQ(world.GetModule<SecondModule>(), nullptr);
    // SecondModule joins first on purpose, so the winner for Greeter shows the order of joining
    // and not that of the classes.
    SecondModule& second = world.AddModule(std::make_unique<SecondModule>());
    EXPECT_EQ(world.GetModule<Greeter>(), static_cast<Greeter*>(&second));
    FirstModule& first = world.AddModule(std::make_unique<FirstModule>());
    EXPECT_EQ(world.GetModule<Greeter>(), static_cast<Greeter*>(&second));
    EXPECT_EQ(world.GetModule<FirstModule>(), &first);
    EXPECT_EQ(world.GetModule<SecondModule>(), &second);
    World other;  // each world answers from its own modules
    EXPECT_EQ(other.GetModule<FirstModule>(), nullptr);
}

}  // namespace
}  // namespace zapper::testing
