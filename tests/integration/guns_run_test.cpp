// Guns in the real program: headless runs of the sandbox district with scripted input, read
// back from the run report. The pistol from the plaza empties a target of the shooting range;
// the rocket launcher blows the range's stack of crates apart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/reflect/type_registry.h"
#include "tests/integration/program.h"

namespace {
using engine::Json;

const Json* ComponentOf(const Json& report, const std::string& path, const std::string& type) {
  if (const Json* o = skyhook_test::FindObject(report, path))
    for (const Json& c : (*o)["components"])
      if (c["type"] == type) return &c["fields"];
  return nullptr;
}

float Distance(const Json& a, const Json& b) {
  float d = 0;
  for (int i = 0; i < 3; ++i) d += (a[i].get<float>() - b[i].get<float>()) * (a[i].get<float>() - b[i].get<float>());
  return std::sqrt(d);
}

class GunsRun : public ::testing::Test {
 protected:
  Json Play(const char* script, int frames) {
    Json r = skyhook_test::PlaySandboxHeadless(dir_, skyhook_test::Fixture(script), frames);
    if (r.empty()) ADD_FAILURE() << "no report";
    for (const Json& line : r.value("log", Json::array()))
      EXPECT_EQ(line.value("level", "Info"), "Info") << script << ": " << line.dump();
    return r;
  }
  skyhook_test::ScratchDir dir_{"skyhook-guns"};
};

const char* const kPistol = "Hero/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/WeaponHolder/Pistol";
const char* const kLauncher =
    "Hero/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/WeaponHolder/Rocket Launcher";

TEST_F(GunsRun, ThePistolFromThePlazaShootsARangeTargetDownToNoHealth) {
  Json r = Play("guns_range_pistol.txt", 140);
  const Json* gun = ComponentOf(r, kPistol, "Gun");
  ASSERT_TRUE(gun) << "the pistol is in the hand";
  EXPECT_EQ((*gun)["bulletsInCurrentMag"], 12 - 4) << "four shots";
  const Json* target = ComponentOf(r, "ShootingRange/RangeTargetB", "TrainingDummy");
  ASSERT_TRUE(target);
  EXPECT_LE((*target)["currentHealth"].get<float>(), 0) << "its health reads 0";
  EXPECT_EQ((*target)["hits"], 3) << "three hits of 20 took its 60; the fourth shot flew over it";
  EXPECT_EQ((*ComponentOf(r, "ShootingRange/RangeTargetA", "TrainingDummy"))["hits"], 0);
  EXPECT_EQ((*ComponentOf(r, "ShootingRange/RangeTargetC", "TrainingDummy"))["hits"], 0);
}

TEST_F(GunsRun, ARocketFromTheLauncherBlowsTheStackOfCratesApart) {
  // Before the shot, the stack stands; the frame count ends the run 2 s after it.
  Json before = Play("guns_range_rocket.txt", 115);
  Json after = Play("guns_range_rocket.txt", 160);
  const Json* gun = ComponentOf(after, kLauncher, "Gun");
  ASSERT_TRUE(gun) << "the launcher is in the hand";
  int thrown = 0, stood = 0;
  for (const char* crate : {"Crate00", "Crate01", "Crate02", "Crate10", "Crate11", "Crate20"}) {
    std::string path = std::string("ShootingRange/CrateStack/") + crate;
    const Json* a = skyhook_test::FindObject(before, path);
    const Json* b = skyhook_test::FindObject(after, path);
    ASSERT_TRUE(a && b) << path;
    thrown += Distance((*a)["position"], (*b)["position"]) > 1.5f;
    stood += (*a)["position"][1].get<float>() < 3;
  }
  EXPECT_EQ(stood, 6) << "the stack stood before the shot";
  EXPECT_GE(thrown, 5) << "of 6 crates";
  // The blast is heard where it went off, by the crates, not at the world's origin.
  const Json* sound = skyhook_test::FindObject(after, "Warhead Audio Source");
  ASSERT_TRUE(sound);
  EXPECT_LT(Distance((*sound)["position"], Json::array({3.5, 0, -11})), 4);
}

}  // namespace
