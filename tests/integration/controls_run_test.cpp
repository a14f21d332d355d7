// Whole runs of the program: a key remapped on the controls screen in one run holds in the next.
#include <gtest/gtest.h>

#include "program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;

float HeroHeight(const Json& report) {
  const Json* hero = skyhook_test::FindObject(report, "Hero");
  EXPECT_NE(hero, nullptr) << "no object 'Hero' in the report";
  return hero ? (*hero)["position"][1].get<float>() : 0.0f;
}

TEST(ControlsRun, AKeyRemappedOnTheControlsScreenSurvivesARelaunch) {
  skyhook_test::ScratchDir dir("skyhook-controls");
  // Before: Space jumps, J does nothing.
  EXPECT_GT(HeroHeight(skyhook_test::PlaySandboxHeadless(dir, skyhook_test::Fixture("controls_jump_space.txt"), 14)), 1.0f);
  EXPECT_NEAR(HeroHeight(skyhook_test::PlaySandboxHeadless(dir, skyhook_test::Fixture("controls_jump_j.txt"), 14)), 0.0f, 0.05f);

  Json remap = skyhook_test::PlaySandboxHeadless(dir, skyhook_test::Fixture("controls_remap_jump.txt"), 30);
  EXPECT_NEAR(HeroHeight(remap), 0.0f, 0.05f);  // the screen took J; the hero did not jump

  // The next runs: J jumps and Space no longer does.
  EXPECT_GT(HeroHeight(skyhook_test::PlaySandboxHeadless(dir, skyhook_test::Fixture("controls_jump_j.txt"), 14)), 1.0f);
  EXPECT_NEAR(HeroHeight(skyhook_test::PlaySandboxHeadless(dir, skyhook_test::Fixture("controls_jump_space.txt"), 14)), 0.0f, 0.05f);
}

}  // namespace
