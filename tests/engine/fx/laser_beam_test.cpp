/*
 * Checks where a laser beam starts and ends, how a ray caster shortens it and when the effects
 * system lists it for drawing. Beams take their pose from their object and their limit from
 * SetMaxLength, and the tests step the world before reading lengths that depend on a ray.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/fx/fx_system.h"
#include "engine/fx/fx_types.h"
#include "engine/fx/laser_beam.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

class LaserBeamTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFxTypes(); }
  // The ray caster is static and may hold references to a test's locals, so it must not outlive
  // the test.
  void TearDown() override { FxSystem::SetBeamRaycaster(nullptr); }
  testing::TestWorld tw;
};

TEST_F(LaserBeamTest, RunsFromItsObjectAlongForwardToItsMaximumLength) {
  GameObject* go = tw.Create("laser");
  auto* beam = go->AddComponent<LaserBeam>();
  go->transform()->SetPosition({1, 2, 3});
  // Looking at a point one unit along +X makes that the forward axis, so a length of 25 ends at x
  // = 1 + 25 = 26.
  go->transform()->LookAt(Vec3(1, 2, 3) + Vec3(1, 0, 0));
  beam->SetMaxLength(25);
  tw.Step();
  EXPECT_EQ(beam->StartPoint(), Vec3(1, 2, 3));
  Vec3 end = beam->EndPoint();
  EXPECT_NEAR(end.x, 26.0f, 1e-4f);
  EXPECT_NEAR(end.y, 2.0f, 1e-4f);
  EXPECT_NEAR(end.z, 3.0f, 1e-4f);
}

TEST_F(LaserBeamTest, ANegativeLengthCountsAsZero) {
  auto* beam = tw.Create("laser")->AddComponent<LaserBeam>();
  // The clamp shows in both lengths straight away, with no frame in between.
  beam->SetMaxLength(-4);
  EXPECT_FLOAT_EQ(beam->maxLength(), 0.0f);
  EXPECT_FLOAT_EQ(beam->length(), 0.0f);
}

TEST_F(LaserBeamTest, StopsAtTheFirstSurfaceWhenARayCasterIsInstalled) {
  auto* beam = tw.Create("laser")->AddComponent<LaserBeam>();
  beam->SetMaxLength(50);
  Vec3 seenDirection(0);
  FxSystem::SetBeamRaycaster([&](const Vec3&, const Vec3& dir, float maxDistance) {
    seenDirection = dir;
    // The hit distance never exceeds the limit passed in; here min(50, 12.5) gives 12.5.
    return std::min(maxDistance, 12.5f);
  });
  tw.Step();
  EXPECT_FLOAT_EQ(beam->length(), 12.5f);
  EXPECT_EQ(seenDirection, Vec3(0, 0, 1));
  FxSystem::SetBeamRaycaster(nullptr);
  // The length is worked out anew in the next frame, so without a caster it returns to the full
  // 50.
  tw.Step();
  EXPECT_FLOAT_EQ(beam->length(), 50.0f);
}

TEST_F(LaserBeamTest, ADisabledBeamIsNotDrawn) {
  auto* beam = tw.Create("laser")->AddComponent<LaserBeam>();
  FxSystem& fx = FxSystem::Of(tw.world());
  EXPECT_THAT(fx.Beams(), ::testing::ElementsAre(beam));
  // Disabling removes the beam from the list at once, without a frame.
  beam->SetEnabled(false);
  EXPECT_TRUE(fx.Beams().empty());
}

TEST_F(LaserBeamTest, SceneDataSetsTheLook) {
  // The type name resolves because SetUp registered the effect types.
  tw.Load(R"({"objects": [{"name": "laser", "components": [{"type": "LaserBeam", "fields": {
      "maxLength": 80, "width": 0.3, "color": [0, 0.4, 1, 1]}}]}]})");
  auto* beam = tw.world().FindObjectOfType<LaserBeam>();
  ASSERT_NE(beam, nullptr);
  EXPECT_FLOAT_EQ(beam->maxLength(), 80.0f);
  EXPECT_FLOAT_EQ(beam->width, 0.3f);
  EXPECT_EQ(beam->color, Color(0, 0.4f, 1, 1));
}

}  // namespace
}  // namespace engine
