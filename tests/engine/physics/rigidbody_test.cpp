#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

TEST_F(PhysicsTest, ExplosionPushesAwayFromTheCentreAndFadesToZeroAtTheRadius) {
  struct Case {
    Vec3 at;
    float upwards;
    ForceMode mode;
    Vec3 velocity;
  };
  const float s = 5.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {{2, 0, 0}, 0, ForceMode::VelocityChange, {5, 0, 0}},    // half way: half of 10
      {{0, 0, 3}, 0, ForceMode::VelocityChange, {0, 0, 2.5f}},  // a quarter left
      {{2, 0, 0}, 2, ForceMode::VelocityChange, {s, s, 0}},     // as if from 2 m below
      {{2, 0, 0}, 0, ForceMode::Impulse, {2.5f, 0, 0}},         // mass 2 halves an impulse
      {{4, 0, 0}, 0, ForceMode::VelocityChange, {0, 0, 0}},     // at the radius
      {{6, 0, 0}, 3, ForceMode::VelocityChange, {0, 0, 0}},     // beyond it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.x + c.at.z);
    Rigidbody* rb = Body(Ball("target", c.at), /*gravity=*/false);
    rb->SetMass(2);
    rb->AddExplosionForce(10, {0, 0, 0}, 4, c.upwards, c.mode);
    tw.Step();
    EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, c.velocity.z, 1e-3f);
    Destroy(rb->gameObject());
    tw.Step();
  }
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndDynamicOnesTeleport) {
  Rigidbody* kin = Body(Ball("kinematic", {0, 0, 0}), true, /*kinematic=*/true);
  Rigidbody* dyn = Body(Ball("dynamic", {0, 0, 10}), /*gravity=*/false);
  dyn->SetVelocity({1, 0, 0});
  tw.Step();
  EXPECT_NEAR(dyn->transform()->position().x, 0.02f, 1e-4f);  // the step wrote its pose back

  kin->transform()->SetPosition({5, 0, 0});
  dyn->transform()->SetPosition({-20, 0, 10});
  tw.Step();
  EXPECT_NEAR(kin->position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(kin->transform()->position().y, 0.0f, 1e-6f);  // no gravity on kinematic bodies
  // Teleported, with its velocity kept.
  EXPECT_NEAR(dyn->transform()->position().x, -20.0f + 0.02f, 1e-4f);
  EXPECT_NEAR(dyn->velocity().x, 1.0f, 1e-4f);

  // A kinematic MovePosition lands on the target after the step, and writes the transform.
  kin->MovePosition({6, 1, 0});
  EXPECT_NEAR(kin->transform()->position().x, 5.0f, 1e-4f);
  tw.Step();
  EXPECT_NEAR(kin->transform()->position().x, 6.0f, 1e-4f);
  EXPECT_NEAR(kin->transform()->position().y, 1.0f, 1e-4f);

  // Moves made one after another in a frame build on each other (climb, then sideways, then
  // forward, each from where the body reports it is), for kinematic and dynamic bodies alike.
  for (Rigidbody* rb : {kin, dyn}) {
    const Vec3 start = rb->position();
    rb->MovePosition(rb->position() + Vec3(0, 1, 0));
    rb->MovePosition(rb->position() + Vec3(1, 0, 0));
    rb->MovePosition(rb->position() + Vec3(0, 0, 1));
    EXPECT_NEAR(rb->position().y, start.y + 1, 1e-4f);
    tw.Step();
    EXPECT_NEAR(rb->transform()->position().x, start.x + 1 + (rb == dyn ? 0.02f : 0.0f), 1e-3f);
    EXPECT_NEAR(rb->transform()->position().z, start.z + 1, 1e-3f);
  }

  // Let go, the kinematic body falls from rest.
  const float held = kin->transform()->position().y;
  kin->SetIsKinematic(false);
  tw.Step(10);
  EXPECT_LT(kin->transform()->position().y, held - 0.1f);
  EXPECT_LT(kin->velocity().y, -1.0f);
}

TEST_F(PhysicsTest, ConstraintsFreezeTheirAxes) {
  struct Case {
    RigidbodyConstraints constraints;
    bool turns, falls;
  };
  const Case cases[] = {
      {RigidbodyConstraints::None, true, true},
      {RigidbodyConstraints::FreezeRotation, false, true},
      {RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationY, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.constraints));
    GameObject* go = Box("box", {0, 10, 0});
    Rigidbody* rb = Body(go);
    rb->SetConstraints(c.constraints);
    // Struck off-centre: a spin about Y.
    rb->AddForceAtPosition({0, 0, 5}, {0.5f, 10, 0}, ForceMode::Impulse);
    tw.Step(10);
    EXPECT_EQ(math::Angle(go->transform()->rotation(), math::Identity()) > 1.0f, c.turns);
    EXPECT_EQ(go->transform()->position().y < 9.9f, c.falls);
    Destroy(go);
    tw.Step();
  }
}

TEST_F(PhysicsTest, AFallingBodyComesToRestOnABox) {
  Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* rb = Body(Ball("ball", {0, 5, 0}));
  tw.Step(200);
  EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(rb->transform()->position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(PhysicsTest, CapsuleChangesTakeEffectOnTheNextStep) {
  GameObject* hero = Object("hero", {0, 0, 0});
  Body(hero, false, /*kinematic=*/true);
  auto* capsule = hero->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.25f);
  capsule->SetHeight(2);
  capsule->SetCenter({0, 1, 0});
  tw.Step();
  auto headHit = [] { return Physics::Raycast({0, 1.8f, -5}, {0, 0, 1}); };  // head height
  auto lengthwise = [] { return Physics::Raycast({0, 5, 0.9f}, {0, -1, 0}); };
  EXPECT_TRUE(headHit());
  EXPECT_FALSE(lengthwise());

  capsule->SetHeight(1);
  capsule->SetCenter({0, 0.5f, 0});
  tw.Step();
  EXPECT_FALSE(headHit());

  capsule->SetHeight(2);
  capsule->SetCenter({0, 1, 0});
  capsule->SetDirection(2);  // lying along Z
  tw.Step();
  EXPECT_FALSE(headHit());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0.9f}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody->gameObject(), hero);
}

// A collider reshaped at run time leaves its body without a shape until the next step; the
// body's own settings (gravity, mass, drag) may change in between, as climbing a wall does.
TEST_F(PhysicsTest, BodySettingsChangedBetweenAReshapeAndTheNextStepTakeEffect) {
  GameObject* hero = Object("hero", {0, 5, 0});
  Rigidbody* body = Body(hero, true, /*kinematic=*/false);
  auto* capsule = hero->AddComponent<CapsuleCollider>();  // centred: the body's only shape
  tw.Step();
  for (float kg : {2.0f, 5.0f}) {
    capsule->SetCenter(kg < 3 ? Vec3(0, 0.5f, 0) : Vec3(0.0f));
    body->SetUseGravity(false);
    body->SetMass(kg);
    body->SetDrag(1);
    body->SetVelocity(Vec3(0.0f));
    tw.Step();
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f) << "gravity stays off after the rebuild";
    EXPECT_FLOAT_EQ(body->mass(), kg);
    body->SetUseGravity(true);
    tw.Step();
    EXPECT_LT(body->velocity().y, 0.0f);
  }
}

}  // namespace
}  // namespace engine::physics_test
