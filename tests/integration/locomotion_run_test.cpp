// The hero's locomotion in the real program: headless runs of the sandbox with scripted input,
// read back from the run report. The sandbox has flat ground around the hero, a ramp from
// 12 m to 18 m out rising 1 m, a platform beyond it at 1 m, and a low ceiling over the
// platform from 24 m to 30 m out that leaves 1.25 m of headroom.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;

// What a report says about the hero.
struct Hero {
  bool found = false;
  float x = 0, y = 0, z = 0;
  float vy = 0;
  bool grounded = false, crouching = false;
  float probe = 0, capsuleHeight = 0;
  Json parameters;  // the animator's
};

class LocomotionRun : public ::testing::Test {
 protected:
  static fs::path Script(const std::string& name) { return skyhook_test::Fixture(name); }

  // Plays `script` on the sandbox for `frames` frames and returns the report.
  Json Play(const std::string& script, int frames) {
    Json r = skyhook_test::PlaySandboxHeadless(dir_, Script(script), frames);
    for (const Json& line : r["log"]) {
      // A parameter the locomotion controller lacks is warned about by the animator.
      EXPECT_EQ(line["text"].get<std::string>().find("Animator on 'Hero'"), std::string::npos) << line.dump();
    }
    return r;
  }

  Hero HeroAfter(const std::string& script, int frames) {
    Json r = Play(script, frames);
    Hero h;
    const Json* hero = skyhook_test::FindObject(r, "Hero");
    if (!hero) return h;
    h.found = true;
    h.x = (*hero)["position"][0];
    h.y = (*hero)["position"][1];
    h.z = (*hero)["position"][2];
    for (const Json& c : (*hero)["components"]) {
      const Json& f = c["fields"];
      if (c["type"] == "ThirdPersonCharacter") {
        h.grounded = f["m_IsGrounded"];
        h.crouching = f["m_Crouching"];
        h.probe = f["m_GroundCheckDistance"];
      } else if (c["type"] == "Rigidbody") {
        h.vy = f["velocity"][1];
      } else if (c["type"] == "CapsuleCollider") {
        h.capsuleHeight = f["height"];
      } else if (c["type"] == "Animator") {
        h.parameters = f.value("parameters", Json::object());
      }
    }
    return h;
  }

  skyhook_test::ScratchDir dir_{"skyhook-locomotion"};
};

// The fields a report must carry for the checks below.
void ExpectReported(const Hero& h) {
  ASSERT_TRUE(h.found) << "no object 'Hero' in the report";
  for (const char* p : {"Forward", "Turn", "Crouch", "OnGround", "isSprinting", "Jump", "flip", "JumpLeg"})
    EXPECT_TRUE(h.parameters.contains(p)) << "animator parameter " << p << " not reported";
}

TEST_F(LocomotionRun, HalfTheStickWalksStraightAheadAboutTenMetres) {
  Hero early = HeroAfter("locomotion_walk.txt", 60);
  Hero h = HeroAfter("locomotion_walk.txt", 142);
  ExpectReported(h);
  EXPECT_NEAR(h.z, 10.0f, 0.6f);
  EXPECT_NEAR(h.x, 0.0f, 0.05f);
  EXPECT_NEAR(h.y, 0.0f, 0.05f);
  // A steady walk: the walk clip's 1.5 m/s, give or take the blend.
  EXPECT_NEAR((h.z - early.z) / ((142 - 60) / 20.0f), 1.45f, 0.15f);
  EXPECT_TRUE(h.grounded);
  EXPECT_EQ(h.parameters["OnGround"], true);
  EXPECT_NEAR(h.parameters["Forward"].get<float>(), 0.5f, 0.02f);
  EXPECT_EQ(h.parameters["isSprinting"], false);
  EXPECT_EQ(h.parameters["Crouch"], false);
}

TEST_F(LocomotionRun, AJumpRisesAndLandsOnTheGroundAgain) {
  Hero before = HeroAfter("locomotion_jump.txt", 10);
  ExpectReported(before);
  EXPECT_TRUE(before.grounded);
  EXPECT_NEAR(before.y, 0.0f, 0.02f);

  Hero rising = HeroAfter("locomotion_jump.txt", 14);
  EXPECT_GT(rising.y, 1.0f);
  EXPECT_GT(rising.vy, 5.0f);
  EXPECT_FALSE(rising.grounded);
  EXPECT_FLOAT_EQ(rising.probe, 0.01f);  // the short probe on the way up
  EXPECT_EQ(rising.parameters["OnGround"], false);
  // "Jump" is the vertical speed at the last request, one physics step before the report.
  // Airborne the hero falls at twice gravity (the mover's gravity multiplier of 2).
  EXPECT_NEAR(rising.parameters["Jump"].get<float>(), rising.vy, 2 * 9.81f * 0.02f + 0.02f);

  Hero top = HeroAfter("locomotion_jump.txt", 22);
  EXPECT_GT(top.y, 3.2f);  // 12 m/s straight up at 2 g: about 3.7 m
  EXPECT_LT(top.y, 4.0f);

  Hero falling = HeroAfter("locomotion_jump.txt", 30);
  EXPECT_LT(falling.vy, -2.0f);
  EXPECT_LT(falling.y, top.y);
  EXPECT_FLOAT_EQ(falling.probe, 0.2f);  // back to the hero's own length

  for (int frames : {80, 120}) {
    SCOPED_TRACE(frames);
    Hero landed = HeroAfter("locomotion_jump.txt", frames);
    EXPECT_TRUE(landed.grounded);
    EXPECT_NEAR(landed.y, 0.0f, 0.05f);
    EXPECT_EQ(landed.parameters["OnGround"], true);
    EXPECT_NEAR(landed.x, 0.0f, 0.05f);
    EXPECT_NEAR(landed.z, 0.0f, 0.05f);
  }
}

TEST_F(LocomotionRun, RunningUpTheRampOntoThePlatform) {
  Hero flat = HeroAfter("locomotion_run.txt", 50);
  ExpectReported(flat);
  EXPECT_NEAR(flat.y, 0.0f, 0.05f);
  EXPECT_NEAR(flat.parameters["Forward"].get<float>(), 1.0f, 0.05f);

  for (int frames : {75, 85}) {  // on the ramp: height follows the slope, 1 m over 6 m
    SCOPED_TRACE(frames);
    Hero h = HeroAfter("locomotion_run.txt", frames);
    ASSERT_GT(h.z, 12.5f);
    ASSERT_LT(h.z, 17.5f);
    EXPECT_NEAR(h.y, (h.z - 12) / 6, 0.1f);
    EXPECT_TRUE(h.grounded);
  }

  Hero up = HeroAfter("locomotion_run.txt", 110);
  EXPECT_GT(up.z, 19.0f);
  EXPECT_NEAR(up.y, 1.0f, 0.05f);
  EXPECT_NEAR(up.x, 0.0f, 0.05f);
  EXPECT_TRUE(up.grounded);
  EXPECT_EQ(up.parameters["OnGround"], true);
}

TEST_F(LocomotionRun, ARunningJumpLandsOnTheRampAndRunsOn) {
  Hero h = HeroAfter("locomotion_running_jump.txt", 150);
  ExpectReported(h);
  EXPECT_TRUE(h.grounded);
  EXPECT_EQ(h.parameters["OnGround"], true);
  EXPECT_NEAR(h.y, 1.0f, 0.05f);
  EXPECT_GT(h.z, 19.0f);  // on the platform, not stuck where it came down
}

TEST_F(LocomotionRun, CrouchedUnderTheLowCeilingUntilClearOfIt) {
  struct Frame {
    int frames;
    const char* moment;
    bool crouched;
    float zMin, zMax;  // where the hero should be by then
  } frames[] = {
      {105, "standing, before the crouch key", false, 18, 21},
      {140, "crouch key held, before the ceiling", true, 21, 24},
      {175, "crouch key held, under the ceiling", true, 24, 30},
      {200, "key released under the ceiling", true, 24, 30},
      {250, "still under it", true, 24, 30},
      {300, "clear of it", false, 30.3f, 40},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.moment);
    Hero h = HeroAfter("locomotion_crouch.txt", f.frames);
    ExpectReported(h);
    EXPECT_GT(h.z, f.zMin);
    EXPECT_LT(h.z, f.zMax);
    EXPECT_NEAR(h.y, 1.0f, 0.05f);
    EXPECT_TRUE(h.grounded);
    EXPECT_EQ(h.crouching, f.crouched);
    EXPECT_FLOAT_EQ(h.capsuleHeight, f.crouched ? 0.9f : 1.8f);
    EXPECT_EQ(h.parameters["Crouch"], f.crouched);
  }
}

TEST_F(LocomotionRun, TheDistrictsEdgeKeepsTheHeroIn) {
  // Running straight at the west edge, then along it to the south-west corner.
  for (int frames : {800, 1200}) {
    SCOPED_TRACE(frames);
    Hero h = HeroAfter("locomotion_to_the_edge.txt", frames);
    EXPECT_GT(h.x, -30.0f);
    EXPECT_GT(h.z, -30.0f);
    EXPECT_GT(h.y, -0.5f) << "fell off the ground";
    EXPECT_LT(h.x, -25.0f) << "it did reach the edge";
  }
}

}  // namespace
