// The training dummy: damage through the common contract, a lean away from each hit, falling
// over at zero health and getting up again with full health.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/hero/damageable.h"
#include "game/props/training_dummy.h"

namespace game {
namespace {
using namespace engine;

// A dummy with 50 health standing at z = 5 and an attacker at the origin, in a world of 0.05 s
// steps. The limits are set before the first step, so the dummy begins with them.
class Dummy : public ::testing::Test {
 protected:
  Dummy() : tw(0.05f) {
    RegisterAllTypes();
    GameObject* go = tw.Create("Dummy");
    go->transform()->SetPosition({0, 0, 5});
    go->AddComponent<BoxCollider>()->SetSize({0.6f, 1.95f, 0.45f});
    dummy = go->AddComponent<TrainingDummy>();
    dummy->maxHealth = 50;
    dummy->standUpAfter = 4;
    attacker = tw.Create("Hero")->transform();
    tw.Step();
  }
  // Where the dummy's head is: its top leans with it.
  Vec3 Top() const { return dummy->transform()->position() + dummy->transform()->up() * 1.8f; }

  engine::testing::TestWorld tw;
  TrainingDummy* dummy = nullptr;
  Transform* attacker = nullptr;
};

TEST_F(Dummy, IsReachedThroughTheDamageContractAndStartsAtFullHealth) {
  IDamageable* target = dummy->GetComponent<IDamageable>();
  // The cast matters: the interface part of an object can have a different address from the object
  // itself.
  ASSERT_EQ(target, static_cast<IDamageable*>(dummy));
  EXPECT_FLOAT_EQ(target->GetCurrentHealth(), 50);
  target->GetDamage(12, attacker);
  EXPECT_FLOAT_EQ(target->GetCurrentHealth(), 38);
  EXPECT_TRUE(dummy->alive());
  EXPECT_EQ(dummy->hitCount(), 1);
}

TEST_F(Dummy, EachHitLeansItAwayFromTheAttackerAndItStraightensUpAgain) {
  const struct {
    Vec3 from;
    const char* side;
  } cases[] = {{{0, 0, 0}, "south"}, {{0, 0, 10}, "north"}, {{-4, 0, 5}, "west"}, {{3, 1, 8}, "north-east, above"}};
  // The four hits of 10 share one dummy and take it from 50 to 10, so it stays up throughout. A
  // fifth case would knock it down and break the lean checks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    attacker->SetPosition(c.from);
    // 40 steps of 0.05 s give it 2 s to straighten up.
    tw.Step(40);  // upright again after the last case
    ASSERT_LT(dummy->lean(), 0.05f);
    const Vec3 upright = Top();
    dummy->GetDamage(10, attacker);
    EXPECT_NEAR(dummy->lean(), 12, 1e-3f) << "1.2 degrees a point";
    Vec3 away = dummy->transform()->position() - c.from;
    // Height is dropped, so the attacker at (3, 1, 8) gives the direction (-3, 0, -3): a hit from
    // above still pushes level.
    away.y = 0;
    Vec3 moved = Top() - upright;
    EXPECT_GT(glm::dot(moved, away), 0.0f) << "the top goes away from the attacker";
    EXPECT_LT(Top().y, upright.y);
    tw.Step(2);
    EXPECT_LT(dummy->lean(), 12) << "eases back";
  }
}

TEST_F(Dummy, AFlurryNeverLeansItPastMaxFlinch) {
  // 36 damage leaves 14 health. At 1.2 degrees a point the lean would be 43.2, but it stops at 25.
  // No frame runs between the hits, so nothing eases back.
  for (int i = 0; i < 3; ++i) dummy->GetDamage(12, attacker);
  EXPECT_TRUE(dummy->alive());
  EXPECT_FLOAT_EQ(dummy->lean(), 25);
}

TEST_F(Dummy, AtZeroHealthItFallsOverTakesNoMoreDamageAndGetsUpAfterItsTime) {
  dummy->GetDamage(30, attacker);
  // 50 - 30 - 25 = -5: health is not cut off at zero, and the refused hit below must leave both
  // this value and the hit count alone.
  dummy->GetDamage(25, attacker);  // to -5: down
  EXPECT_FALSE(dummy->alive());
  EXPECT_TRUE(dummy->isKnockedDown());
  EXPECT_FLOAT_EQ(dummy->GetCurrentHealth(), -5);
  dummy->GetDamage(10, attacker);
  EXPECT_FLOAT_EQ(dummy->GetCurrentHealth(), -5) << "no damage while down";
  EXPECT_EQ(dummy->hitCount(), 2);

  // The checks fall 1 s, 3.5 s and 4.5 s after the fall, on both sides of the 4 s set in the
  // fixture.
  tw.StepSeconds(1);
  EXPECT_NEAR(dummy->lean(), 90, 0.5f) << "lying on the ground";
  // At 90 degrees the up direction is level, so the head point 1.8 along it ends at ground height.
  EXPECT_NEAR(Top().y, 0, 0.05f);
  tw.StepSeconds(2.5f);
  EXPECT_TRUE(dummy->isKnockedDown()) << "still down before its time";
  tw.StepSeconds(1);
  EXPECT_TRUE(dummy->alive()) << "up again after 4 s";
  EXPECT_FALSE(dummy->isKnockedDown());
  EXPECT_FLOAT_EQ(dummy->GetCurrentHealth(), 50);
  // Health is back as soon as it is up, but the lean needs this extra time to ease out.
  tw.StepSeconds(2);
  EXPECT_LT(dummy->lean(), 0.5f);
  dummy->GetDamage(10, attacker);
  EXPECT_FLOAT_EQ(dummy->GetCurrentHealth(), 40) << "and can be hit again";
}

TEST_F(Dummy, AHitFromNoOneStillCounts) {
  dummy->GetDamage(20, nullptr);
  EXPECT_FLOAT_EQ(dummy->GetCurrentHealth(), 30);
  // 20 × 1.2 = 24, just under the limit of 25, so the full lean shows even though there is no
  // attacker to lean away from.
  EXPECT_NEAR(dummy->lean(), 24, 1e-3f);
}

}  // namespace
}  // namespace game
