// A template instance with a body, destroyed and made again from the pool:
// its physics start over as a fresh copy's would.
#include "PhysicsTestSupport.h"

namespace zapper::testing {
namespace {

class PooledBodyTest : public PhysicsTest {
  protected:
    PooledBodyTest() {
        world.content().AddTemplate("Crate", Json::parse(R"({
            "name": "Crate",
            "components": [
                {"type": "Rigidbody"},
                {"type": "BoxCollider", "size": [1, 1, 1]},
                {"type": "ContactRecorder"}
            ]
        })"));
        Floor();
    }
    GameObject* Drop(Vector3 at) { return world.Instantiate("Crate", at, Quaternion::identity()); }
};

TEST_F(PooledBodyTest, AReusedBodyStartsAtRestWithFreshContacts) {
    GameObject* crate = Drop({0, 3, 0});
    Step(100);  // fallen and resting on the floor
    auto* recorder = crate->GetComponent<ContactRecorder>();
    ASSERT_EQ(recorder->Count("Enter:floor"), 1);
    crate->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    crate->GetComponent<Rigidbody>()->AddForce({0, 0, 500});
    world.Destroy(*crate);
    Step();

    GameObject* again = Drop({5, 3, 0});
    ASSERT_EQ(again, crate) << "the destroyed instance was not reused";
    EXPECT_EQ(recorder->log.size(), 0u);
    auto* body = again->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->IsRegistered());
    EXPECT_EQ(body->velocity(), Vector3::zero());
    Step(100);
    // Neither the old velocity nor the old force moved it; it met the floor
    // anew (an enter, not a stay carried over from the old contact).
    EXPECT_NEAR(again->transform().position().x, 5, 1e-3);
    EXPECT_NEAR(again->transform().position().z, 0, 1e-3);
    EXPECT_NEAR(again->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(recorder->Count("Enter:floor"), 1);
    EXPECT_EQ(physics().BodyCount(), 2u) << "the floor and the crate";
}

}  // namespace
}  // namespace zapper::testing
