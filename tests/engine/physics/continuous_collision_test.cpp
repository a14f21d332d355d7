// Fast small bodies under continuous collision detection: a bullet at 350 m/s covers 7 m in
// one 0.02 s step, far more than a 0.1 m wall or a person's capsule is thick.
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

class ContinuousCollisionTest : public PhysicsTest {
 protected:
  struct Shot {
    Rigidbody* body;
    ContactLog* log;
  };
  // A 2 cm, 8 g round fired along +z from the origin.
  Shot Fire(CollisionDetectionMode mode, float speed = 350) {
    GameObject* round = Ball("round", {0, 1, 0}, 0.02f);
    Rigidbody* rb = Body(round, /*gravity=*/false);
    rb->SetMass(0.008f);
    rb->SetCollisionDetectionMode(mode);
    auto* log = round->AddComponent<ContactLog>();
    rb->AddForce({0, 0, speed * 0.008f}, ForceMode::Impulse);
    return {rb, log};
  }
};

TEST_F(ContinuousCollisionTest, ABulletStopsAtAThinWallOrAPersonItWouldOtherwiseStepThrough) {
  struct Target {
    const char* name;
    float nearSide;  // z of the face the round meets
    std::function<GameObject*()> make;
  };
  const Target targets[] = {
      {"wall", 9.95f, [&] { return Box("wall", {0, 1, 10}, {4, 4, 0.1f}); }},
      {"person", 9.7f,
       [&] {
         GameObject* p = Object("person", {0, 0.9f, 10});
         auto* c = p->AddComponent<CapsuleCollider>();
         c->SetRadius(0.3f);
         c->SetHeight(1.8f);
         return p;
       }},
  };
  for (const Target& t : targets) {
    for (CollisionDetectionMode mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
      const bool continuous = mode == CollisionDetectionMode::Continuous;
      SCOPED_TRACE(std::string(t.name) + (continuous ? " continuous" : " discrete"));
      GameObject* target = t.make();
      Shot shot = Fire(mode);
      for (int i = 0; i < 10; ++i) tw.Step();
      if (!continuous) {
        // Stepped discretely, the round is never found touching it and flies on.
        EXPECT_EQ(shot.log->enter, 0);
        EXPECT_GT(shot.body->position().z, 20.0f);
      } else {
        ASSERT_EQ(shot.log->enter, 1);
        EXPECT_EQ(shot.log->entered[0].gameObject.get(), target);
        // It arrives fast (Bullet's sweep slows the step that reaches the surface).
        EXPECT_LT(shot.log->entered[0].relativeVelocity.z, -50.0f);
        EXPECT_LT(shot.body->position().z, t.nearSide);
        EXPECT_GT(shot.body->position().z, t.nearSide - 0.1f);
        EXPECT_LT(shot.body->velocity().z, 1.0f);
      }
      Destroy(shot.body->gameObject());
      Destroy(target);
      tw.Step();
    }
  }
}

TEST_F(ContinuousCollisionTest, TheModeComesFromDataAndSizesTheSweepByTheBody) {
  tw.Load(R"({"objects": [
    {"name": "Round", "components": [{"type": "SphereCollider", "fields": {"radius": 0.02}},
      {"type": "Rigidbody", "fields": {"collisionDetectionMode": "Continuous"}}]},
    {"name": "Rocket", "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 0.2, 1.0]}},
      {"type": "Rigidbody", "fields": {"collisionDetectionMode": "Continuous"}}]},
    {"name": "Crate", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})");
  auto body = [](const char* name) { return GameObject::Find(name)->GetComponent<Rigidbody>(); };
  EXPECT_NEAR(body("Round")->ccdSweptSphereRadius(), 0.02f, 1e-4f);
  EXPECT_NEAR(body("Round")->ccdMotionThreshold(), 0.02f, 1e-4f);
  EXPECT_NEAR(body("Rocket")->ccdSweptSphereRadius(), 0.1f, 1e-4f);  // half its thinnest side
  EXPECT_EQ(body("Crate")->collisionDetectionMode(), CollisionDetectionMode::Discrete);
  EXPECT_EQ(body("Crate")->ccdMotionThreshold(), 0.0f);
  body("Round")->SetCollisionDetectionMode(CollisionDetectionMode::Discrete);
  EXPECT_EQ(body("Round")->ccdSweptSphereRadius(), 0.0f);
  EXPECT_THROW(tw.Load(R"({"objects": [{"name": "Bad", "components": [
      {"type": "Rigidbody", "fields": {"collisionDetectionMode": "Sweep"}}]}]})"),
               DataError);
}

}  // namespace
}  // namespace engine::physics_test
