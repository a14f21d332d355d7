/*
 * Checks the spring's arithmetic on its own, then the rope that uses it, and last a hero loaded
 * from JSON. During a pull the rope moves its far end from the hand towards the grapple point,
 * advances the spring and writes the bent line into the LineRenderer, one update per frame. The
 * tests therefore set the grapple state, step the world and read the line's points. A frame
 * without a pull resets the rope, which the tests rely on between pulls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ability_world.h"
#include "engine/fx/line_renderer.h"
#include "game/hero/grapple_system.h"
#include "game/hero/grappling_rope.h"
#include "game/hero/spring.h"

namespace game::ability_test {
namespace {

TEST(Spring, VelocityStepsFirstAndTheValueUsesTheNewVelocity) {
  Spring s;
  s.SetStrength(100);
  s.SetDamper(5);
  s.SetTarget(0);
  s.SetValue(1);
  s.Update(0.1f);
  // force -100; velocity 0 + (-100 - 0) × 0.1 = -10; value 1 + (-10) × 0.1 = 0.
  EXPECT_FLOAT_EQ(s.Velocity(), -10);
  EXPECT_NEAR(s.Value(), 0, 1e-6f);
  s.Update(0.1f);
  // force 0; velocity -10 + (0 + 50) × 0.1 = -5; value -0.5.
  EXPECT_FLOAT_EQ(s.Velocity(), -5);
  EXPECT_FLOAT_EQ(s.Value(), -0.5f);

  s.Reset();
  EXPECT_EQ(s.Value(), 0);
  EXPECT_EQ(s.Velocity(), 0);
  s.SetVelocity(1);
  s.Update(0.1f);
  // velocity 1 + (0 - 1 × 5) × 0.1 = 0.5; value 0.05.
  EXPECT_NEAR(s.Value(), 0.05f, 1e-6f) << "strength and damper survive a reset";
}

// The first update alone gives velocity 15 - 15 × 14 × 0.02 = 10.8 and value 10.8 × 0.02 = 0.216,
// already past the 0.2 asked for. The 200 later updates are 4 s in which the damper takes the
// swing away.
TEST(Spring, AKickedSpringSettlesBackToItsTarget) {
  Spring s;
  s.SetStrength(800);
  s.SetDamper(14);
  s.SetTarget(0);
  s.SetVelocity(15);
  float peak = 0;
  for (int i = 0; i < 40; ++i) {
    s.Update(0.02f);
    peak = std::max(peak, std::fabs(s.Value()));
  }
  EXPECT_GT(peak, 0.2f);
  for (int i = 0; i < 200; ++i) s.Update(0.02f);
  EXPECT_LT(std::fabs(s.Value()), 1e-3f);
}

// A hero with line, grapple and rope on one object. Ten segments, three half-waves and a flat
// curve of 1 keep the expected points easy to work out.
class Rope : public AbilityWorld {
 protected:
  explicit Rope(float frameTime = 0.05f) : AbilityWorld(frameTime) {}
  void SetUp() override {
    MakeHero();
    line = hero->AddComponent<LineRenderer>();
    line->SetPositionCount(0);
    grapple = hero->AddComponent<GrappleSystem>();
    grapple->grappleMoveSpeed = 0;  // the hero hangs still; only the rope moves
    rope = hero->AddComponent<GrapplingRope>();
    rope->quality = 10;
    rope->waveCount = 3;
    rope->waveHeight = 1;
    rope->velocity = 15;
    rope->affectCurve = AnimationCurve::Constant(0, 1, 1);
    tw.Step();
  }
  // Starts a pull without input or a ray: the rope follows the helper's position for as long as
  // the flag is set.
  void StartPull(const Vec3& point) {
    grapple->helper()->transform()->SetPosition(point);
    grapple->isGrappling = true;
  }
  Vec3 Hand() const { return finger->transform()->position(); }
  // The largest distance of a rope point from the straight line hand → far end.
  float Bend() const {
    Vec3 a = Hand(), b = rope->farEnd();
    Vec3 dir = math::Normalized(b - a);
    float worst = 0;
    for (const Vec3& p : line->positions()) {
      Vec3 d = p - a;
      // Taking away the part of d along the rope leaves only the sideways part, so uneven spacing
      // does not count as bend.
      worst = std::max(worst, math::Magnitude(d - dir * glm::dot(d, dir)));
    }
    return worst;
  }

  LineRenderer* line = nullptr;
  GrappleSystem* grapple = nullptr;
  GrapplingRope* rope = nullptr;
};

TEST_F(Rope, WithoutAPullTheLineIsEmptyAndTheFarEndWaitsAtTheHand) {
  // Leftover points, so that the empty line below proves the idle frame cleared them.
  line->SetPositionCount(4);
  tw.Step();
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(rope->farEnd(), Hand());
  EXPECT_EQ(rope->waveSpring().Value(), 0);
}

TEST_F(Rope, TheFarEndClosesTwelveFrameTimesOfTheGapEachFrame) {
  Vec3 point(4, 9, 30);
  StartPull(point);
  tw.Step();
  ASSERT_EQ(line->positionCount(), 11);
  Vec3 hand = Hand();
  // t = 0.05 × 12 = 0.6 of the remaining gap per frame: 0.6, then 0.84, then 0.936.
  const float shares[] = {0.6f, 0.84f, 0.936f};
  // The first share belongs to the step above; the loop steps after its checks, so each pass sees
  // one more frame.
  for (float share : shares) {
    SCOPED_TRACE(share);
    EXPECT_NEAR(math::Distance(rope->farEnd(), hand + (point - hand) * share), 0, 1e-3f);
    EXPECT_NEAR(math::Distance(line->GetPosition(0), hand), 0, 1e-5f) << "point 0 sits at the hand";
    // A whole number of half-waves puts no wave on the last point.
    EXPECT_NEAR(math::Distance(line->GetPosition(10), rope->farEnd()), 0, 1e-3f);
    tw.Step();
  }
}

TEST_F(Rope, TheWaveStandsOffTheLineAlongTheRopesUpAndSettlesStraight) {
  Vec3 point = Hand() + Vec3(0, 0, 40);
  StartPull(point);
  tw.Step();
  EXPECT_GT(Bend(), 0.05f) << "the first frame kicks the spring";
  // For a rope along +Z the rope's up is the world up: the wave moves points in y only.
  for (int i = 1; i < 10; ++i) EXPECT_NEAR(line->GetPosition(i).x, Hand().x, 1e-4f);
  tw.Step(100);
  EXPECT_LT(Bend(), 1e-3f);
  EXPECT_NEAR(math::Distance(rope->farEnd(), point), 0, 1e-3f);
}

TEST_F(Rope, NoWaveHeightOrNoKickDrawsAStraightRope) {
  struct Case {
    float height, kick;
  };
  // The height scales the wave and the kick sets the resting spring moving, so a zero in either
  // leaves no offset.
  for (Case c : {Case{0, 15}, Case{1, 0}}) {
    SCOPED_TRACE(c.height);
    rope->waveHeight = c.height;
    rope->velocity = c.kick;
    StartPull(Vec3(3, 6, 25));
    for (int i = 0; i < 5; ++i) {
      tw.Step();
      ASSERT_EQ(line->positionCount(), 11);
      EXPECT_LT(Bend(), 1e-4f);
      // Evenly spaced from the hand to the far end.
      EXPECT_NEAR(math::Distance(line->GetPosition(5), (Hand() + rope->farEnd()) * 0.5f), 0, 1e-3f);
    }
    // An idle frame puts the spring back to rest. Without it the second case, with height 1, would
    // draw the swing left by the first case's kick of 15.
    grapple->isGrappling = false;
    tw.Step();
  }
}

TEST_F(Rope, ANewPullStartsAgainFromTheHand) {
  Vec3 point(0, 1, 30);
  StartPull(point);
  // 0.4^20 of the gap is left, practically nothing, so the share of 0.6 found later can only come
  // from a fresh start at the hand.
  tw.Step(20);
  ASSERT_NEAR(math::Distance(rope->farEnd(), point), 0, 1e-3f);
  grapple->isGrappling = false;
  tw.Step();
  EXPECT_EQ(line->positionCount(), 0);
  StartPull(point);
  tw.Step();
  Vec3 hand = Hand();
  EXPECT_NEAR(math::Distance(rope->farEnd(), hand + (point - hand) * 0.6f), 0, 1e-3f);
  EXPECT_GT(Bend(), 0.05f) << "and with a fresh kick";
}

TEST_F(Rope, ARopeOfNoSegmentsIsOneStraightPiece) {
  rope->quality = 0;
  StartPull(Vec3(0, 1, 30));
  tw.Step();
  ASSERT_EQ(line->positionCount(), 2);
  // A position worked out as index / segments would be 0 / 0 here, hence the check for NaN.
  for (const Vec3& p : line->positions()) EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  EXPECT_NEAR(math::Distance(line->GetPosition(0), Hand()), 0, 1e-5f);
}

// Here 0.1 × 12 = 1.2 exceeds the whole gap, and the far end must land on the point, not beyond
// it.
class RopeLongFrames : public Rope {
 protected:
  RopeLongFrames() : Rope(0.1f) {}
};

TEST_F(RopeLongFrames, AFrameOfATwelfthOfASecondOrMoreReachesThePointAtOnce) {
  Vec3 point(5, 2, 20);
  StartPull(point);
  tw.Step();
  EXPECT_NEAR(math::Distance(rope->farEnd(), point), 0, 1e-4f);
}

// The hero template's grapple and rope entries, as they are meant to be added to it.
constexpr const char* kHeroRope = R"({"objects": [{
  "id": "hero", "name": "Hero", "tag": "Player", "layer": "Player",
  "components": [
    {"type": "Rigidbody", "fields": {"useGravity": false}},
    {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}},
    {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/hero.json", "applyRootMotion": false}},
    {"type": "GrappleSystem", "fields": {"grappleMoveSpeed": 1, "grappleRange": 150,
      "detectableLayers": ["Default", "Impact", "Ground", "Vehicle"], "grappleCameraOffset": [0, 1.5, -6]}},
    {"type": "LineRenderer", "fields": {"positionCount": 0, "useWorldSpace": true, "startWidth": 0.04,
      "endWidth": 0.025, "startColor": [0.93, 0.94, 0.97, 1], "endColor": [0.8, 0.82, 0.88, 1]}},
    {"type": "GrapplingRope", "fields": {"quality": 40, "damper": 14, "strength": 800, "velocity": 15,
      "waveCount": 3, "waveHeight": 1, "affectCurve": [[0, 0.1, 0, 2], [0.4, 1], [1, 0.25, -1, 0]]}}
  ],
  "children": [{"name": "RightIndexIntermediate", "position": [0.3, 0.9, 0.1]}]
}]})";

// Derives from AbilityWorld and not from Rope, whose SetUp would build a second hero by hand; this
// one comes from the JSON alone.
class RopeFromData : public AbilityWorld {
 protected:
  RopeFromData() : AbilityWorld(0.05f) {}
};

TEST_F(RopeFromData, TheHeroEntriesLoadAndDrawARopeThatShootsOutAndSettles) {
  GameObject* h = tw.Load(kHeroRope, "hero-rope.json").at(0);
  Box("wall", {0, 1, 60.5f}, {80, 80, 1});
  auto* g = h->GetComponent<GrappleSystem>();
  auto* lr = h->GetComponent<LineRenderer>();
  ASSERT_TRUE(g && lr && h->GetComponent<GrapplingRope>());
  tw.Step();
  // The JSON sets no ropeStartPoint, yet after one frame it is the hero's child of this name.
  EXPECT_EQ(g->ropeStartPoint.get(), h->transform()->Find("RightIndexIntermediate"));
  EXPECT_EQ(lr->positionCount(), 0);

  g->SetGrappleInput(true, false);
  tw.Step();
  // One frame of input is enough: the pull goes on after the release.
  g->SetGrappleInput(false, false);
  ASSERT_TRUE(g->isGrappling);
  tw.Step();
  ASSERT_EQ(lr->positionCount(), 41);
  Vec3 hand = g->ropeStartPoint->position();
  EXPECT_NEAR(math::Distance(lr->GetPosition(0), hand), 0, 1e-4f);
  EXPECT_LT(math::Distance(lr->GetPosition(40), hand), math::Distance(g->GetGrapplePoint(), hand))
      << "the far end is still on its way";
  tw.Step(20);
  EXPECT_NEAR(math::Distance(lr->GetPosition(40), g->GetGrapplePoint()), 0, 1e-2f);
}

}  // namespace
}  // namespace game::ability_test
