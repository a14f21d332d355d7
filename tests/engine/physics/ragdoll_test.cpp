// The ragdoll person template: while animated its bones are kinematic with their colliders off;
// let go, they fall in a heap on the ground with every joint holding within its limits, and
// the heap can be pushed along; caught again, the bones hold where they are.
#include <algorithm>
#include <cstdlib>

#include "engine/data/content.h"
#include "engine/data/instantiate.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll.h"
#include "engine/render/render_types.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

class RagdollTest : public PhysicsTest {
 protected:
  void SetUp() override {
    oldRoot_ = Content::Root();
    Content::SetRoot(std::getenv("SKYHOOK_CONTENT") ? std::getenv("SKYHOOK_CONTENT") : "content");
    LoadLayerNames();
    CollisionMatrix::Load();  // the game's own: bones do not collide with each other
    RegisterRenderTypes();
  }
  void TearDown() override {
    CollisionMatrix::Reset();
    Content::SetRoot(oldRoot_);
  }

  // How far past its limits a joint is now, in degrees (0 within them).
  static float PastLimits(const Joint& j) {
    if (auto* hinge = dynamic_cast<const HingeJoint*>(&j))
      return std::max({0.0f, hinge->minAngle() - hinge->angle(), hinge->angle() - hinge->maxAngle()});
    auto& cone = dynamic_cast<const CharacterJoint&>(j);
    float swing = 0, twist = 0;
    cone.SwingTwist(&swing, &twist);
    return std::max({0.0f, swing - std::max(cone.swing1Limit(), cone.swing2Limit()),
                     std::fabs(twist) - cone.twistLimit()});
  }

  std::filesystem::path oldRoot_;
};

TEST_F(RagdollTest, LetGoItFallsInAHeapWithinItsJointsAndCanBePushed) {
  Box("ground", {0, -0.5f, 0}, {30, 1, 30});
  AssetRef<Template> person("templates/ragdoll_test_person.json",
                            AssetLoaders::Load<Template>("templates/ragdoll_test_person.json"));
  GameObject* root = Instantiate(person, {0, 0, 0}, Quat(1, 0, 0, 0));
  ASSERT_NE(root, nullptr);
  Transform* hips = root->transform()->Find("Hips");
  ASSERT_NE(hips, nullptr);
  const auto bodies = root->GetComponentsInChildren<Rigidbody>();
  const auto colliders = root->GetComponentsInChildren<Collider>();
  const auto joints = root->GetComponentsInChildren<Joint>();
  ASSERT_EQ(bodies.size(), 11u);
  ASSERT_EQ(colliders.size(), 11u);
  ASSERT_EQ(joints.size(), 10u);
  for (Collider* c : colliders) EXPECT_EQ(LayerMask::LayerToName(c->gameObject()->layer), "Ragdoll");

  // Animated: kinematic bones with their colliders off follow their transforms and nothing falls.
  for (Rigidbody* rb : bodies) EXPECT_TRUE(rb->isKinematic());
  for (Collider* c : colliders) EXPECT_FALSE(c->enabled());
  Transform* head = hips->Find("Spine/Chest/Neck/Head");
  ASSERT_NE(head, nullptr);
  const float standingHead = head->position().y;
  hips->SetPosition({0, 1, 0.5f});
  tw.Step(10);
  EXPECT_NEAR(head->position().y, standingHead, 1e-4f);
  EXPECT_NEAR(head->position().z, 0.5f, 1e-4f);
  EXPECT_EQ(PhysicsWorld::Find(tw.world())->jointCount(), 10u);

  // Where each joint sits on the body it hangs from, to see that the joints hold together.
  std::vector<Vec3> restOnParent;
  for (Joint* j : joints)
    restOnParent.push_back(j->connectedBody()->transform()->InverseTransformPoint(
        j->transform()->TransformPoint(j->anchor())));

  // Let go, with a shove at the chest: down in a heap, every joint within its limits.
  SetRagdollFree(*hips, true);
  for (Rigidbody* rb : bodies) EXPECT_FALSE(rb->isKinematic());
  for (Collider* c : colliders) EXPECT_TRUE(c->enabled());
  Rigidbody* chest = hips->Find("Spine/Chest")->gameObject()->GetComponent<Rigidbody>();
  chest->AddForce({0, 0, -20}, ForceMode::Impulse);
  float worst = 0;
  for (int i = 0; i < 200; ++i) {
    tw.Step();
    for (Joint* j : joints) worst = std::max(worst, PastLimits(*j));
  }
  EXPECT_LT(worst, 20.0f);  // for a step or two, as a limb strikes the ground
  for (size_t i = 0; i < joints.size(); ++i) {
    Joint& j = *joints[i];
    SCOPED_TRACE(j.gameObject()->name);
    EXPECT_TRUE(j.IsSimulated());
    EXPECT_LT(PastLimits(j), 3.0f);  // at rest
    EXPECT_LT(glm::length(j.connectedBody()->transform()->TransformPoint(restOnParent[i]) -
                          j.transform()->TransformPoint(j.anchor())),
              0.05f);
  }
  for (Rigidbody* rb : bodies) {
    SCOPED_TRACE(rb->gameObject()->name);
    EXPECT_LT(rb->position().y, 0.45f);
    EXPECT_GT(rb->position().y, -0.05f);  // on the ground, not through it
    EXPECT_LT(glm::length(rb->position() - hips->position()), 1.2f);
  }

  // Pushed, the heap slides and rolls along the ground.
  const Vec3 before = hips->position();
  for (Rigidbody* rb : bodies) rb->AddForce({4, 0, 0}, ForceMode::VelocityChange);
  tw.Step(25);
  EXPECT_GT(hips->position().x - before.x, 0.5f);

  // Caught again (the person animated once more): kinematic, colliders off, held where it is.
  SetRagdollFree(*hips, false);
  tw.Step();
  const Vec3 caught = head->position();
  tw.Step(20);
  for (Rigidbody* rb : bodies) EXPECT_TRUE(rb->isKinematic());
  for (Collider* c : colliders) EXPECT_FALSE(c->enabled());
  EXPECT_LT(glm::length(head->position() - caught), 1e-4f);
}

}  // namespace
}  // namespace engine::physics_test
