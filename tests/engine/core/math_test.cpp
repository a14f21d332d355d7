/*
 * Checks the angle, smoothing and rotation helpers against hand-worked values, with a tolerance
 * where trigonometry or iteration leaves rounding error.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace engine {
namespace {

TEST(Math, AnglesAndSmoothing) {
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
  // The signed short way round is expected: 10 to 350 is -20, not 340.
  EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(math::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(math::MoveTowards(9, 10, 3), 10);
  float v = 0, x = 0;
  // v carries the velocity between calls; 200 steps of 0.02 make 4 s, forty times the smoothing
  // time.
  for (int i = 0; i < 200; ++i) x = math::SmoothDamp(x, 1, v, 0.1f, 0.02f);
  EXPECT_NEAR(x, 1, 1e-3);
  EXPECT_FLOAT_EQ(math::Clamp01(1.5f), 1);
  EXPECT_NEAR(math::Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90, 1e-4);
  EXPECT_NEAR(math::SignedAngle(Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)), 90, 1e-4);
}

TEST(Math, LookRotationAndFromTo) {
  Quat q = math::LookRotation(Vec3(1, 0, 0));
  Vec3 f = q * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5);
  Vec3 u = q * Vec3(0, 1, 0);
  EXPECT_NEAR(u.y, 1, 1e-5);
  Quat down = math::LookRotation(Vec3(0, -1, 0));  // parallel to up: still a valid rotation
  EXPECT_NEAR((down * Vec3(0, 0, 1)).y, -1, 1e-5);
  // Opposite vectors leave the turning axis open, so just the resulting z is checked.
  Quat ft = math::FromToRotation(Vec3(0, 0, 1), Vec3(0, 0, -1));
  EXPECT_NEAR((ft * Vec3(0, 0, 1)).z, -1, 1e-5);
}

}  // namespace
}  // namespace engine
