/*
 * Checks the hero's grapple from the press through the pull to the clean-up and the possible
 * hand-over to wall crawling. A press is taken in the frame update, where the camera's ray picks
 * the point; the physics steps then move the hero. A pull ends by arrival, a second press or a
 * jump, and the physics step after that restores body, capsule, controls and camera and decides on
 * crawling. The first fixture feeds the grapple its input directly at one physics step per frame,
 * while the second goes through the input hub with shorter frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ability_world.h"
#include "game/hero/grapple_system.h"
#include "game/hero/other_inputs.h"
#include "game/hero/third_person_user_control.h"
#include "game/hero/wall_crawling_system.h"

namespace game::ability_test {
namespace {

class Grapple : public AbilityWorld {
 protected:
  void SetUp() override {
    MakeHero();
    controls = hero->AddComponent<ThirdPersonUserControl>();
    crawl = hero->AddComponent<WallCrawlingSystem>();
    // Crawling accepts any layer but the hero's own, so whether a hand-over follows depends on the
    // grapple's check of the struck object, not on this mask.
    crawl->wallLayer = NotPlayer();
    crawl->wallDetectionRange = 3;
    grapple = hero->AddComponent<GrappleSystem>();
    grapple->grappleMoveSpeed = 1;
    grapple->grappleRange = 200;
    grapple->detectableLayers = NotPlayer();
    // Differs from the follow camera's resting offset of (0, 2, -4), so both the switch and the
    // restoration can be seen.
    grapple->grappleCameraOffset = {0, 0.5f, -7};
  }

  // One frame with the given pulses, as the input hub would deliver them.
  void Frame(bool fire = false, bool jump = false) {
    grapple->SetGrappleInput(fire, jump);
    tw.Step();
    // Clearing the pulses keeps a press to one frame; left set, fire would toggle the grapple
    // again in the next update.
    grapple->SetGrappleInput(false, false);
  }
  Vec3 HeroPosition() const { return hero->transform()->position(); }

  ThirdPersonUserControl* controls = nullptr;
  WallCrawlingSystem* crawl = nullptr;
  GrappleSystem* grapple = nullptr;
};

TEST_F(Grapple, APullMovesTheHeroOneSpeedPerPhysicsStepWithPhysicsOffUntilWithinFiveUnits) {
  Box("far wall", {0, 1, 100.5f}, {60, 60, 1});
  Frame(true);
  ASSERT_TRUE(grapple->isGrappling);
  EXPECT_TRUE(animator->GetBool("grapple"));
  // The camera looks along +Z from (0, 1, -2), and the wall's near face is at 100.5 - 0.5 = 100.
  Vec3 point(0, 1, 100);  // where the camera's ray meets the wall
  EXPECT_NEAR(math::Distance(grapple->GetGrapplePoint(), point), 0, 1e-3f);
  EXPECT_EQ(grapple->helper()->name, "Grapple Helper");
  EXPECT_NEAR(glm::dot(hero->transform()->forward(), math::Normalized(point)), 1, 1e-5f) << "faces the point";
  EXPECT_EQ(HeroPosition(), Vec3(0.0f)) << "the press itself does not move the hero";

  // 50 physics steps: one second at 50 steps a second, 50 units along the line.
  for (int i = 0; i < 50; ++i) Frame();
  EXPECT_NEAR(math::Distance(HeroPosition(), Vec3(0.0f)), 50, 1e-3f);
  EXPECT_NEAR(math::Distance(HeroPosition(), point), math::Magnitude(point) - 50, 1e-3f);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_FALSE(controls->enabled());
  EXPECT_EQ(followCam->targetOffset, grapple->grappleCameraOffset);
  EXPECT_FALSE(animator->GetBool("OnGround"));

  // Continues the count from the 50 steps above; the limit of 200 stops a pull that does not
  // arrive from hanging the test.
  int steps = 50;
  while (grapple->isGrappling && steps < 200) {
    Frame();
    ++steps;
  }
  // 100.005 units away: after 96 steps 4.005 are left, the first distance below 5.
  EXPECT_EQ(steps, 96);
  float left = math::Distance(HeroPosition(), point);
  EXPECT_LT(left, 5);
  EXPECT_GT(left, 4);
  EXPECT_TRUE(grapple->pullNeedsCleanUp()) << "the clean-up runs on the next step";
  EXPECT_TRUE(body->isKinematic());

  // The clean-up must leave the hero where the pull ended, since gravity is off and no crawl takes
  // over.
  Vec3 arrived = HeroPosition();
  Frame();
  EXPECT_FALSE(grapple->pullNeedsCleanUp());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(capsule->direction(), 1);
  EXPECT_TRUE(controls->enabled());
  EXPECT_EQ(followCam->targetOffset, Vec3(0, 2, -4));
  EXPECT_FALSE(animator->GetBool("grapple"));
  EXPECT_NEAR(math::Distance(HeroPosition(), arrived), 0, 1e-4f);
  EXPECT_FALSE(crawl->crawling()) << "a wall off the Impact layer is no hand-over";
}

TEST_F(Grapple, APressWhoseRayStrikesNothingChangesNothing) {
  struct Case {
    const char* what;
    Vec3 wallCentre;
    int layer;
  };
  // In order: a wall behind the camera, a near face at z = 250 that is 252 units from the camera
  // against a range of 200, and a layer left out of the detection mask.
  const Case cases[] = {
      {"nothing ahead", {0, 1, -50}, 0},
      {"wall beyond range", {0, 1, 250.5f}, 0},
      {"wall on an undetected layer", {0, 1, 30.5f}, kPlayerLayer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* wall = Box("wall", c.wallCentre, {60, 60, 1}, c.layer);
    Frame(true);
    // A pull moves the hero from the frame after the press, so one more frame is needed before the
    // unchanged position proves anything.
    Frame();
    EXPECT_FALSE(grapple->isGrappling);
    EXPECT_FALSE(grapple->pullNeedsCleanUp());
    EXPECT_EQ(HeroPosition(), Vec3(0.0f));
    EXPECT_EQ(hero->transform()->forward(), Vec3(0, 0, 1));
    EXPECT_FALSE(body->isKinematic());
    // Removed at once so that the next case meets only its own wall.
    DestroyImmediate(wall);
  }
}

TEST_F(Grapple, ASecondPressLetsGoWhereTheHeroIsAndHandsOverToCrawlingOnImpact) {
  Box("impact wall", {0, 1, 20.5f}, {60, 60, 1}, kImpactLayer);
  Frame(true);
  for (int i = 0; i < 5; ++i) Frame();
  // The physics step of this frame runs before the update that reads the press, so the hero has
  // moved 5 + 1 = 6 units when it lets go.
  Frame(true);
  EXPECT_FALSE(grapple->isGrappling) << "released in the frame update";
  EXPECT_FALSE(animator->GetBool("grapple"));
  EXPECT_FALSE(crawl->crawling());
  Vec3 released = HeroPosition();
  EXPECT_NEAR(math::Distance(released, Vec3(0.0f)), 6, 1e-3f) << "the press frame's step still moved it";

  Frame();
  EXPECT_FALSE(grapple->pullNeedsCleanUp());
  // 14 units from the wall: only the grapple's long ray (100 × the range) reaches it, and the
  // hero is settled 70 percent of the way onto it at once.
  EXPECT_TRUE(crawl->crawling());
  // The near face is at z = 20. From about 5.99, 70 percent of the way to 19.7 ends near 15.59.
  EXPECT_NEAR(HeroPosition().z, released.z + 0.7f * (19.7f - released.z), 0.05f);
  EXPECT_FALSE(grapple->pullEndedByJump());
}

TEST_F(Grapple, JumpEndsThePullAfterOneMoreStepAndNeverHandsOver) {
  Box("impact wall", {0, 1, 60.5f}, {60, 60, 1}, kImpactLayer);
  Frame(true);
  for (int i = 0; i < 3; ++i) Frame();
  Vec3 before = HeroPosition();

  // Unlike the fire press, the jump is read in the physics step itself, which still moves the hero
  // before ending the pull.
  Frame(false, true);
  EXPECT_FALSE(grapple->isGrappling);
  EXPECT_TRUE(grapple->pullEndedByJump());
  EXPECT_NEAR(math::Distance(HeroPosition(), before), 1, 1e-4f) << "one last step towards the point";
  EXPECT_TRUE(grapple->pullNeedsCleanUp());
  EXPECT_TRUE(body->isKinematic());

  Frame();
  EXPECT_FALSE(grapple->pullNeedsCleanUp());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(crawl->crawling()) << "an Impact surface, but the jump let go";
}

// The jump mark outlives its own pull: neither a new press nor a release by press resets it, only
// an arrival does in this sequence.
TEST_F(Grapple, AJumpEndedPullBlocksTheHandOverOfPressReleasesUntilAPullArrives) {
  Box("impact wall", {0, 1, 60.5f}, {60, 60, 1}, kImpactLayer);
  Frame(true);
  Frame();
  Frame(false, true);
  Frame();
  ASSERT_TRUE(grapple->pullEndedByJump());

  Frame(true);
  Frame();
  Frame(true);  // released by a second press
  Frame();
  EXPECT_FALSE(crawl->crawling()) << "the earlier jump still counts";
  EXPECT_TRUE(grapple->pullEndedByJump());

  Frame(true);
  // About 56 units remain here, so the pull arrives after some 52 steps, well inside the limit.
  for (int i = 0; i < 100 && grapple->isGrappling; ++i) Frame();
  ASSERT_FALSE(grapple->isGrappling);
  EXPECT_FALSE(grapple->pullEndedByJump()) << "an arrival clears it";
  Frame();
  EXPECT_TRUE(crawl->crawling());
}

// The near face is at z = 3, so the point is about 3.16 units away. The distance is judged after
// the move, which is why the hero still travels one unit and ends about 2.16 away.
TEST_F(Grapple, APointNearerThanFiveUnitsEndsThePullOnItsFirstStep) {
  Box("impact wall", {0, 1, 3.5f}, {60, 60, 1}, kImpactLayer);
  Frame(true);
  ASSERT_TRUE(grapple->isGrappling);
  Frame();
  EXPECT_FALSE(grapple->isGrappling);
  EXPECT_NEAR(math::Distance(HeroPosition(), Vec3(0.0f)), 1, 1e-4f);
  Frame();
  EXPECT_TRUE(crawl->crawling()) << "an arrival on an Impact surface hands over";
}

TEST_F(Grapple, NoHandOverWhenTheStruckObjectIsGoneBeforeThePullEnds) {
  // The post stands in front of the wall, so the camera's ray strikes it first and the pull
  // remembers an Impact object.
  GameObject* post = Box("impact post", {0, 1, 20.5f}, {2, 4, 1}, kImpactLayer);
  Box("wall behind", {0, 1, 40.5f}, {60, 60, 1});
  Frame(true);
  ASSERT_TRUE(grapple->isGrappling);
  Frame();
  Destroy(post);
  Frame();
  Frame(true);
  Frame();
  EXPECT_FALSE(grapple->pullNeedsCleanUp());
  EXPECT_FALSE(crawl->crawling()) << "the long crawl ray would have found the wall behind";
}

TEST_F(Grapple, TheCleanUpStandsTheHeroUprightAndKeepsItsHeading) {
  Box("wall", {0, 1, 30.5f}, {200, 200, 1});
  // The ray meets the near face at z = 30 exactly in (20, 15, 30), which lies about 22.6 degrees
  // above the hero's origin.
  camera->transform()->LookAt(Vec3(20, 15, 30));
  Frame(true);
  ASSERT_TRUE(grapple->isGrappling);
  Vec3 point = grapple->GetGrapplePoint();
  Vec3 pitched = hero->transform()->eulerAngles();
  EXPECT_GT(std::fabs(math::DeltaAngle(0, pitched.x)), 5) << "the look-at pitches the hero";
  Frame();
  Frame(true);
  Frame();
  Vec3 e = hero->transform()->eulerAngles();
  // DeltaAngle wraps the difference, so an angle reported just under 360 still counts as near
  // zero.
  EXPECT_NEAR(math::DeltaAngle(0, e.x), 0, 1e-3f);
  EXPECT_NEAR(math::DeltaAngle(0, e.z), 0, 1e-3f);
  // The hero moved straight towards the point, so the heading from its new position is still the
  // one it took at the press, about 33.7 degrees from +Z.
  Vec3 to = point - HeroPosition();
  EXPECT_NEAR(math::DeltaAngle(std::atan2(to.x, to.z) * kRad2Deg, e.y), 0, 0.05f);
}

// The input hub and the grapple together, in frames shorter than a physics step.
class GrappleShortFrames : public AbilityWorld {
 protected:
  // Steps of 0.02 s with frames of 0.012 s leave some frames without a physics step.
  GrappleShortFrames() : AbilityWorld(0.012f) {}
  void SetUp() override {
    MakeHero();
    grapple = hero->AddComponent<GrappleSystem>();
    // At 0.1 units per step the wall nearly 50 units away stays out of reach, so only a jump can
    // end the pull during the test.
    grapple->grappleMoveSpeed = 0.1f;
    grapple->detectableLayers = NotPlayer();
    inputs = hero->AddComponent<OtherInputs>();
    Box("wall", {0, 1, 50.5f}, {60, 60, 1});
  }
  void Press(const char* button) {
    VirtualInput::SetButtonDown(button);
    tw.Step();
    VirtualInput::SetButtonUp(button);
  }
  GrappleSystem* grapple = nullptr;
  OtherInputs* inputs = nullptr;
};

TEST_F(GrappleShortFrames, AJumpPulseIsLostWhenNoPhysicsStepFollowsIt) {
  Press("Fire1");
  tw.Step(2);
  ASSERT_TRUE(grapple->isGrappling);

  // The pulse is set in one frame's update and read by the physics steps of the next frame.
  for (bool lost : {true, false}) {
    SCOPED_TRACE(lost ? "no physics step in the next frame" : "a physics step in the next frame");
    // The losing pass comes first because it leaves the pull running for the second pass to end.
    int guard = 0;
    while (SecondFrameFromNowHasNoPhysicsStep() != lost && ++guard < 20) tw.Step();
    // Press runs the first of the two frames. With 0.012 s accumulated, that frame steps and
    // leaves 0.004, and the next reaches only 0.016, so the pulse is lost; starting from 0.004,
    // the second frame reaches 0.028 and steps.
    ASSERT_EQ(SecondFrameFromNowHasNoPhysicsStep(), lost);
    Press("Jump");
    EXPECT_TRUE(inputs->jumpCancelInput());
    tw.Step();
    EXPECT_FALSE(inputs->jumpCancelInput());
    // Three frames add 0.036 s, enough for at least one physics step, so a pulse that had survived
    // would show up as an ended pull.
    tw.Step(3);
    EXPECT_EQ(grapple->isGrappling, lost);
    EXPECT_EQ(grapple->pullEndedByJump(), !lost);
  }
}

}  // namespace
}  // namespace game::ability_test
