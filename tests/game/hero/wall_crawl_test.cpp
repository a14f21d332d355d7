#include <cmath>

#include "ability_fixture.h"
#include "game/hero/gliding_system.h"
#include "game/hero/third_person_character.h"
#include "game/hero/third_person_user_control.h"
#include "game/hero/wall_crawling_system.h"

namespace game::ability_test {
namespace {

const Vec3 kUp{0, 0, 1};     // stick up
const Vec3 kRight{1, 0, 0};  // stick right
const Vec3 kNone{0, 0, 0};

class WallCrawl : public AbilityTest {
 protected:
  // Ground with its top at y = 0; a wall 4 high whose face is at z = 4.5, facing the hero.
  WallCrawl() {
    MainCamera({0, 3, -5});
    followCam->targetOffset = {0, 2, -4};
    Box("Ground", {0, -0.5f, 0}, {100, 1, 100}, kGroundLayer);
    Box("Wall", {0, 2, 5}, {40, 4, 1}, kWallLayer);
  }
  WallCrawlingSystem* Crawler(const Vec3& position) {
    Hero(position);
    mover = hero->AddComponent<ThirdPersonCharacter>();
    mover->m_GroundCheckDistance = 0.3f;
    control = hero->AddComponent<ThirdPersonUserControl>();
    glide = hero->AddComponent<GlidingSystem>();
    glide->detectableLayers = Mask(kGroundLayer);
    crawl = hero->AddComponent<WallCrawlingSystem>();
    crawl->crawlSpeed = 2;
    crawl->wallDetectionRange = 1;
    crawl->wallLayer = Mask(kWallLayer);
    crawl->crawlingCamOffset = {0, 1, -6};
    return crawl;
  }
  // Frames with this stick and jump, as the input hub sends them every frame.
  void Frame(const Vec3& stick, bool jump = false, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      crawl->SetCrawlInput(stick, jump);
      tw.Step();
    }
  }
  // Walks the grounded hero into the wall and lets it settle there.
  void OntoTheWall() {
    Crawler({0, 0, 3.8f});
    Frame(kNone, false, 10);  // stands on the ground: the mover reports "OnGround"
    ASSERT_TRUE(animator->GetBool("OnGround"));
    Frame(kUp);
    ASSERT_TRUE(crawl->crawling());
    Frame(kNone, false, 3);
  }
  Vec3 Pos() const { return hero->transform()->position(); }
  bool WallAhead() const {
    return Physics::Raycast(Pos(), hero->transform()->forward(), 2 * crawl->wallDetectionRange, Mask(kWallLayer));
  }

  ThirdPersonCharacter* mover = nullptr;
  ThirdPersonUserControl* control = nullptr;
  GlidingSystem* glide = nullptr;
  WallCrawlingSystem* crawl = nullptr;
};

TEST_F(WallCrawl, WalkingIntoAWallPutsTheHeroOnItOutOfPhysicsAndLocomotion) {
  Crawler({0, 0, 3.8f});
  Frame(kNone, false, 10);
  EXPECT_FALSE(crawl->crawling());
  Frame(kUp);
  ASSERT_TRUE(crawl->crawling());
  EXPECT_TRUE(animator->GetBool("isCrawling"));
  // Strike at (0, 1, 4.5); the hero settles 0.3 in front of it, 70 percent per frame.
  ExpectNear(Pos(), Vec3(0, 0, 3.8f) + 0.7f * (Vec3(0, 1, 4.2f) - Vec3(0, 0, 3.8f)), 0.02f);
  EXPECT_EQ(crawl->crawlInput(), kNone) << "the start clears the input";
  EXPECT_FALSE(rb->useGravity());
  EXPECT_TRUE(rb->isKinematic()) << "no input this frame: hangs still";
  EXPECT_FALSE(control->enabled());
  EXPECT_FALSE(mover->enabled());
  EXPECT_FALSE(glide->enabled());
  EXPECT_EQ(capsule->center(), Vec3(0.0f));
  EXPECT_EQ(followCam->targetOffset, Vec3(0, 1, -6));
  EXPECT_TRUE(animator->GetBool("OnGround"));

  Frame(kUp);  // within 0.1: snapped, then climbs
  EXPECT_EQ(crawl->settlingTarget(), Vec3(0.0f));
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 1);
  ExpectNear(Pos(), Vec3(0, 1 + 2 * 0.02f, 4.2f), 0.01f);

  Vec3 before = Pos();
  Frame(kUp, false, 10);
  EXPECT_NEAR(Pos().y - before.y, 10 * 2 * 0.02f, 0.01f) << "crawlSpeed units per second up the wall";
  EXPECT_NEAR(Pos().z, 4.2f, 0.02f);
}

TEST_F(WallCrawl, ReleasingTheStickHangsStill) {
  OntoTheWall();
  Frame(kUp, false, 5);
  Vec3 held = Pos();
  Frame(kNone, false, 20);
  EXPECT_TRUE(crawl->crawling());
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(rb->useGravity());
  EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0);
  ExpectNear(Pos(), held, 1e-4f);
}

TEST_F(WallCrawl, APushWhileClimbingDoesNotCarryTheHeroOffTheWall) {
  OntoTheWall();
  Frame(kUp, false, 3);
  const float fromWall = Pos().z;
  // Whatever gave the body a speed (the run-up, being pushed out of the wall), the crawl alone
  // moves the hero, along its up vector.
  rb->SetVelocity({0.4f, 0, -1.5f});
  Vec3 before = Pos();
  Frame(kUp, false, 20);
  EXPECT_TRUE(crawl->crawling());
  EXPECT_NEAR(Pos().z, fromWall, 0.05f) << "stays on the wall";  // one step of the push at most
  EXPECT_NEAR(Pos().x, before.x, 0.05f);
  EXPECT_NEAR(Pos().y - before.y, 20 * 2 * 0.02f, 0.03f);
}

TEST_F(WallCrawl, JumpPushesOffButTheWallEndingClimbsOverTheTop) {
  OntoTheWall();
  Vec3 onWall = Pos();
  Frame(kNone, true);  // jump: the frame still runs to its end
  EXPECT_FALSE(crawl->crawling());
  EXPECT_TRUE(crawl->endedByJump());
  EXPECT_TRUE(crawl->leavingWall());
  EXPECT_FALSE(control->enabled()) << "the clean-up runs on the next frame";
  Frame(kNone);
  EXPECT_FALSE(crawl->leavingWall());
  ExpectNear(Pos(), onWall - Vec3(0, 0, 1), 0.05f);
  EXPECT_TRUE(control->enabled());
  EXPECT_TRUE(mover->enabled());
  EXPECT_TRUE(glide->enabled());
  EXPECT_TRUE(rb->useGravity());
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_EQ(capsule->center(), Vec3(0, 0.9f, 0));
  EXPECT_EQ(followCam->targetOffset, Vec3(0, 2, -4));
  EXPECT_FALSE(animator->GetBool("isCrawling"));

  // Second run: climb until the wall ray finds no more wall.
  Destroy(hero);
  tw.Step();
  OntoTheWall();
  int frames = 0;
  while (crawl->crawling() && frames < 200) {
    Frame(kUp);
    ++frames;
  }
  ASSERT_FALSE(crawl->crawling());
  EXPECT_FALSE(crawl->endedByJump());
  EXPECT_GT(Pos().y, 4.0f) << "above the wall's top edge";
  Vec3 top = Pos();
  Frame(kUp);  // the start ray from above the wall misses; the clean-up climbs over
  EXPECT_FALSE(crawl->crawling());
  ExpectNear(Pos(), top + Vec3(0, 0.5f, 1), 0.02f);
  EXPECT_TRUE(control->enabled());
  EXPECT_NEAR(hero->transform()->eulerAngles().x, 0, 1e-3f);
  EXPECT_NEAR(hero->transform()->eulerAngles().z, 0, 1e-3f);
}

TEST_F(WallCrawl, JumpInTheFrameTheWallEndsClimbsOverInsteadOfPushingOff) {
  OntoTheWall();
  int frames = 0;
  while (WallAhead() && frames < 200) {
    Frame(kUp);
    ++frames;
  }
  ASSERT_TRUE(crawl->crawling());
  Vec3 top = Pos();
  Frame(kUp, true);  // jump, and the wall check of this very frame finds nothing
  EXPECT_FALSE(crawl->crawling());
  EXPECT_FALSE(crawl->endedByJump());
  // This frame still moved the hero up its own up vector; the clean-up then climbs over.
  Vec3 leaving = Pos();
  EXPECT_NEAR(leaving.y, top.y + 2 * 0.02f, 0.01f);
  Frame(kNone);
  ExpectNear(Pos(), leaving + Vec3(0, 0.5f, 1), 0.02f);
}

TEST_F(WallCrawl, LeavingOverTheTopStopsAtWhatIsInTheWay) {
  // The wall's top is at y = 4 and its far face at z = 5.5. What stands beyond the edge is not
  // climbable (default layer); the hero comes up 0.3 in front of the wall (z = 4.2).
  struct Case {
    const char* what;
    Vec3 centre, size;  // of the obstacle; zero size: none
    // Where the hero may end relative to where it left the wall.
    float rise;         // expected rise
    float maxForward;   // the hero's z may not pass this
    float minForward;   // and gets at least this far
  };
  const float r = 0.3f;
  const Case cases[] = {
      {"bare roof edge", {0, 0, 0}, {0, 0, 0}, 0.5f, 4.2f + 1 + 0.01f, 4.2f + 1 - 0.01f},
      // A railing standing on the roof just past the edge: the hero stops in front of it.
      {"railing on the roof", {0, 4.75f, 4.85f}, {40, 1.5f, 0.1f}, 0.5f, 4.8f - r + 0.02f, 4.8f - r - 0.05f},
      // A ledge right over the top: the hero cannot rise but still steps onto the roof.
      {"overhang above", {0, 6.3f, 3.5f}, {40, 0.2f, 2}, -1, 4.2f + 1 + 0.01f, 4.2f + 1 - 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (hero) Destroy(hero);
    GameObject* obstacle = nullptr;
    if (c.size.x > 0) obstacle = Box("Obstacle", c.centre, c.size);
    tw.Step();
    OntoTheWall();
    int frames = 0;
    while (crawl->crawling() && frames < 200) {
      Frame(kUp);
      ++frames;
    }
    ASSERT_FALSE(crawl->crawling());
    Vec3 top = Pos();
    Frame(kUp);  // the clean-up
    ASSERT_FALSE(crawl->leavingWall());
    if (c.rise >= 0) {
      EXPECT_NEAR(Pos().y - top.y, c.rise, 0.01f);
    } else {
      // Under the ledge: the head (1.8 up) stays below its underside at 6.2.
      EXPECT_LT(Pos().y + 1.8f, 6.2f + 0.01f);
      EXPECT_GE(Pos().y, top.y - 1e-3f);
    }
    EXPECT_LE(Pos().z, c.maxForward);
    EXPECT_GE(Pos().z, c.minForward);
    EXPECT_NEAR(Pos().x, top.x, 1e-3f);
    if (obstacle) Destroy(obstacle);
  }
}

TEST_F(WallCrawl, AGrappleHalfWayUpDoesNotCarryTheHeroIntoTheWall) {
  OntoTheWall();
  Frame(kUp, false, 10);
  ASSERT_TRUE(crawl->crawling());
  Vec3 onWall = Pos();
  ASSERT_LT(onWall.y, 3.0f) << "well below the top";
  animator->SetBool("grapple", true);
  Frame(kUp);  // the clean-up runs first in this frame
  // Up the wall is free, into it is not: the wall face is at z = 4.5, the capsule 0.3 thick.
  EXPECT_LE(Pos().z, 4.5f - 0.3f + 0.01f);
  EXPECT_NEAR(Pos().y, onWall.y + 0.5f, 0.05f);
}

TEST_F(WallCrawl, TheStickRollsTheHeroSoItsUpPointsAlongTheWall) {
  struct Case {
    Vec3 stick;
    Vec3 up;  // where the hero's up ends up pointing
  };
  const Case cases[] = {
      {kUp, {0, 1, 0}}, {kRight, {1, 0, 0}}, {-kRight, {-1, 0, 0}}, {Vec3(1, 0, 1), math::Normalized(Vec3(1, 1, 0))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stick.x << "," << c.stick.z);
    if (hero) Destroy(hero);
    tw.Step();
    // In mid-air in front of a tall wall, handed over as from a grapple.
    Box("Tall wall", {0, 20, 20}, {200, 20, 1}, kWallLayer);
    Crawler({0, 20, 16});
    crawl->crawlSpeed = 0.5f;
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
    tw.Step();
    crawl->StartCrawling(true);
    ASSERT_TRUE(crawl->crawling());
    Frame(c.stick, false, 150);
    ASSERT_TRUE(crawl->crawling());
    ExpectNear(hero->transform()->up(), c.up, 0.02f, "up");
    ExpectNear(hero->transform()->forward(), Vec3(0, 0, 1), 1e-3f, "still facing the wall");
    // The motion runs along the hero's up at the full crawl speed.
    Vec3 before = Pos();
    Frame(c.stick);
    ExpectNear((Pos() - before) / (0.5f * 0.02f), c.up, 0.05f, "step");
  }
}

TEST_F(WallCrawl, FacingFollowsTheStickByFivePercentPerFrame) {
  OntoTheWall();
  Frame(kUp, false, 60);
  Vec3 s = crawl->smoothedInput();
  EXPECT_NEAR(s.z, 1 - std::pow(0.95f, 60), 1e-3f);
  Frame(kRight);
  Vec3 next = s + (kRight - s) * 0.05f;
  ExpectNear(crawl->smoothedInput(), next, 1e-5f);
  float roll = std::atan2(-next.x, next.z) * 57.29578f;
  EXPECT_NEAR(hero->transform()->eulerAngles().z, roll + 360, 0.01f);
}

TEST_F(WallCrawl, AfterAGrappleTheStartRayReachesAHundredTimesAsFar) {
  // 5 units from the wall; the first settling step must bring it within the 2-unit wall check.
  Box("Far wall", {0, 20, 60}, {200, 40, 1}, kWallLayer);
  Crawler({0, 20, 54.5f});
  rb->SetUseGravity(false);
  rb->SetIsKinematic(true);
  tw.Step();
  crawl->StartCrawling(false);
  EXPECT_FALSE(crawl->crawling()) << "1 unit does not reach the wall";
  crawl->StartCrawling(true);
  ASSERT_TRUE(crawl->crawling());
  Vec3 target = crawl->settlingTarget();
  ExpectNear(target, Vec3(0, 21, 59.2f), 0.01f);
  Vec3 start = Pos();
  Frame(kNone);
  ExpectNear(Pos(), start + 0.7f * (target - start), 1e-3f);
  Frame(kNone, false, 4);  // 30 percent of the gap left per frame: below 0.1 after 4 frames
  EXPECT_EQ(crawl->settlingTarget(), Vec3(0.0f));
  ExpectNear(Pos(), target, 1e-4f);
}

TEST_F(WallCrawl, StartingClearsTheRollAndTheInputEvenWhenNoWallIsThere) {
  Crawler({0, 0, -20});
  hero->transform()->SetEulerAngles({0, 30, 25});
  crawl->SetCrawlInput({3, 0, 4}, false);
  EXPECT_NEAR(glm::length(crawl->crawlInput()), 1, 1e-6f) << "stored normalised";
  crawl->StartCrawling(false);
  EXPECT_FALSE(crawl->crawling());
  EXPECT_EQ(crawl->crawlInput(), kNone);
  EXPECT_NEAR(hero->transform()->eulerAngles().y, 30, 1e-3f);
  EXPECT_NEAR(hero->transform()->eulerAngles().z, 0, 1e-3f);
  crawl->SetCrawlInput({0, 0, 1e-6f}, false);
  EXPECT_EQ(crawl->crawlInput(), kNone) << "a tiny input counts as none";
}

TEST_F(WallCrawl, AGrappleEndsTheCrawl) {
  OntoTheWall();
  // The grapple turns the hero towards its point, here back over the plaza; the wall ray then
  // finds no wall ahead.
  animator->SetBool("grapple", true);
  hero->transform()->SetEulerAngles({-20, 180, 0});
  Frame(kUp, false, 3);
  EXPECT_LT(Pos().z, 4.2f + 0.01f) << "never into the wall";
  EXPECT_FALSE(crawl->crawling());
  EXPECT_FALSE(crawl->leavingWall());
  EXPECT_TRUE(control->enabled());
  EXPECT_TRUE(rb->useGravity());
  EXPECT_FALSE(animator->GetBool("isCrawling"));
}

}  // namespace
}  // namespace game::ability_test
