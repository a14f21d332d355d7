#include "ability_fixture.h"
#include "game/hero/gliding_system.h"
#include "game/hero/third_person_character.h"

namespace game::ability_test {
namespace {

// Reads the body right after the glide's physics step has set it, before the simulation runs.
class VelocityProbe : public Behaviour {
 public:
  static void Reflect(TypeBuilder<VelocityProbe>& t) { t.base<Behaviour>(); }
  std::vector<float> vertical;
  void FixedUpdate() override { vertical.push_back(GetComponent<Rigidbody>()->velocity().y); }
};

class Glide : public AbilityTest {
 protected:
  // One physics step per frame. The ground is a wide slab with its top at y = 0.
  Glide() {
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400}, kGroundLayer);
  }
  GlidingSystem* Glider(const Vec3& position, float yaw = 0) {
    Hero(position);
    hero->transform()->SetEulerAngles({0, yaw, 0});
    mover = hero->AddComponent<ThirdPersonCharacter>();
    glide = hero->AddComponent<GlidingSystem>();
    glide->glidingForwardSpeed = 10;
    glide->glidingDownwardForce = 3;
    glide->groundDetectionRange = 5;
    glide->detectableLayers = Mask(kGroundLayer);
    probe = hero->AddComponent<VelocityProbe>();
    return glide;
  }
  // One frame with the stick held (or not), as the input hub sends it every frame.
  void Frame(bool stick = true, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      glide->SetGlideInput(stick);
      tw.Step();
    }
  }
  Vec3 Pos() const { return hero->transform()->position(); }

  ThirdPersonCharacter* mover = nullptr;
  GlidingSystem* glide = nullptr;
  VelocityProbe* probe = nullptr;
};

TEST_F(Glide, LiesDownAtOnceButMovesOnlyOnceTheGlideStatePlays) {
  Glider({0, 100, 0}, 90);  // facing +X
  Frame();
  EXPECT_TRUE(animator->GetBool("isGliding"));
  EXPECT_EQ(capsule->direction(), 2) << "the capsule lies along the flight while waiting";
  EXPECT_FLOAT_EQ(mover->m_GravityMultiplier, 1);

  // The cross-fade of 0.1 s keeps "Airborne" the current state: no glide motion meanwhile.
  int waited = 0;
  while (BaseState() != "Glide" && waited < 20) {
    Vec3 before = Pos();
    Frame();
    ++waited;
    if (BaseState() != "Glide") {
      EXPECT_NEAR(Pos().x, before.x, 1e-4f) << "moved before the glide state played";
    }
  }
  ASSERT_EQ(BaseState(), "Glide");
  EXPECT_GE(waited, 4);
  EXPECT_NEAR(Pos().x, 0, 1e-4f);

  // Gliding: 10 units per second along the hero's forward, one physics step per frame.
  Vec3 start = Pos();
  Frame(true, 25);
  EXPECT_NEAR(Pos().x - start.x, 10 * 25 * 0.02f, 0.01f);
  EXPECT_NEAR(Pos().z - start.z, 0, 0.01f);
}

TEST_F(Glide, SinkingSpeedReplacesTheFallSpeedOnEveryGlidingStep) {
  // The same glide entered once from a fast fall and once from rest descends the same way.
  float drop[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    if (hero) Destroy(hero);
    tw.Step();
    Glider({0, 200, 0});
    Frame(true, 8);  // into the glide state
    ASSERT_EQ(BaseState(), "Glide");
    rb->SetVelocity({0, run == 0 ? -40.0f : 0.0f, 0});
    probe->vertical.clear();
    float y0 = Pos().y;
    Frame(true, 10);
    ASSERT_EQ(probe->vertical.size(), 10u);
    for (float v : probe->vertical) EXPECT_FLOAT_EQ(v, -3) << "the vertical velocity the step starts from";
    drop[run] = y0 - Pos().y;
  }
  EXPECT_NEAR(drop[0], drop[1], 1e-3f) << "the earlier fall speed must not matter";
  // 3 units per second, plus what gravity adds within each single step.
  EXPECT_NEAR(drop[0], 10 * 0.02f * (3 + 9.81f * 0.02f), 0.01f);
}

TEST_F(Glide, EachFailingConditionEndsTheGlideOnTheNextStep) {
  struct Case {
    const char* name;
    bool onGround, grapple, stick;
    float height;  // of the hero's feet above the ground
  };
  const Case cases[] = {
      {"stick released", false, false, false, 100},
      {"mover reports ground", true, false, true, 100},
      {"grapple pull", false, true, true, 100},
      {"ground within range", false, false, true, 4.4f},  // ray from 4.9 reaches 5 down to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (hero) Destroy(hero);
    tw.Step();
    Glider({0, 150, 0});
    Frame(true, 8);
    ASSERT_EQ(BaseState(), "Glide");
    ASSERT_FLOAT_EQ(mover->m_GravityMultiplier, 1);

    // The test body is put where the case needs it and kept there.
    rb->SetIsKinematic(true);
    rb->SetPosition({0, c.height, 0});
    animator->SetBool("OnGround", c.onGround);
    animator->SetBool("grapple", c.grapple);
    Vec3 before = Pos();
    Frame(c.stick);
    EXPECT_FALSE(glide->glideWish());
    EXPECT_FALSE(animator->GetBool("isGliding"));
    EXPECT_EQ(capsule->direction(), 1) << "upright again";
    EXPECT_FLOAT_EQ(mover->m_GravityMultiplier, 2);
    EXPECT_NEAR(Pos().x, before.x, 1e-4f);
    EXPECT_NEAR(Pos().z, before.z, 1e-4f);
  }
}

TEST_F(Glide, LowJumpNeverGlidesAndOnlyTheGroundLayersCount) {
  Glider({0, 4.4f, 0});
  rb->SetIsKinematic(true);
  Frame(true, 5);
  EXPECT_FALSE(animator->GetBool("isGliding")) << "ground 4.9 below the ray's start, range 5";
  EXPECT_EQ(BaseState(), "Airborne");

  // A roof on a layer the glide does not test does not stop it.
  Destroy(hero);
  tw.Step();
  Box("Awning", {0, 98, 0}, {4, 0.2f, 4}, kWallLayer);
  Glider({0, 100, 0});
  Frame(true, 2);
  EXPECT_TRUE(animator->GetBool("isGliding"));
}

TEST_F(Glide, KeepsTheMoverUprightWithDoubleGravityWhileNotGliding) {
  Glider({0, 100, 0});
  mover->m_GravityMultiplier = 7;
  capsule->SetDirection(0);
  Frame(false);
  EXPECT_FLOAT_EQ(mover->m_GravityMultiplier, 2);
  EXPECT_EQ(capsule->direction(), 1);
}

}  // namespace
}  // namespace game::ability_test
