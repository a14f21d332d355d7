// Fans: a turn of speed × dt degrees each frame about the first axis chosen, none without one,
// and Change_Rotation reversing it (twice: back as it was).
#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "game/game_types.h"
#include "game/props/fan.h"

namespace game {
namespace {
using namespace engine;

// Euler angles of a rotation, each in (-180, 180], degrees.
Vec3 Angles(const Quat& q) {
  Vec3 e = math::ToEuler(q);
  for (int i = 0; i < 3; ++i)
    if (e[i] > 180) e[i] -= 360;
  return e;
}
Vec3 Turned(const Transform& t) { return Angles(t.localRotation()); }

TEST(Fan, TurnsSpeedTimesTheFrameTimeAboutTheFirstAxisChosen) {
  struct Case {
    bool x, y, z, clockWise;
    Vec3 perFrame;  // degrees
  };
  const Case cases[] = {
      {false, true, false, false, {0, 5, 0}},
      {false, true, false, true, {0, -5, 0}},
      {true, false, true, false, {5, 0, 0}},  // x wins over z
      {false, false, true, true, {0, 0, -5}},
      {false, false, false, false, {0, 0, 0}},  // no axis: still
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << c.y << c.z << " clockwise " << c.clockWise);
    engine::testing::TestWorld tw(0.05f);
    RegisterAllTypes();
    GameObject* go = tw.Create("Vent");
    go->transform()->SetLocalRotation(math::Euler(0, 30, 0));
    auto* fan = go->AddComponent<Fan>();
    fan->speed = 100;
    fan->x = c.x, fan->y = c.y, fan->z = c.z, fan->Clock_Wise = c.clockWise;
    fan->Awake();  // made with these settings
    const Quat before = go->transform()->localRotation();
    tw.Step();
    // About its own axes: the turn is applied after the rotation it had.
    const Vec3 e = Angles(math::Inverse(before) * go->transform()->localRotation());
    EXPECT_NEAR(e.x, c.perFrame.x, 1e-3);
    EXPECT_NEAR(e.y, c.perFrame.y, 1e-3);
    EXPECT_NEAR(e.z, c.perFrame.z, 1e-3);
  }
}

TEST(Fan, ChangeRotationReversesTheSpinAndTwiceRestoresIt) {
  engine::testing::TestWorld tw(0.05f);
  RegisterAllTypes();
  auto roots = tw.Load(R"({"objects": [{"name": "Turbine", "components": [
    {"type": "Fan", "fields": {"speed": 40, "y": true}}]}]})");
  auto* fan = roots[0]->GetComponent<Fan>();
  Transform* t = roots[0]->transform();
  EXPECT_EQ(fan->sign(), 1);
  tw.Step(5);
  EXPECT_NEAR(Turned(*t).y, 10, 1e-3);
  fan->Change_Rotation();
  EXPECT_TRUE(fan->Clock_Wise);
  EXPECT_EQ(fan->sign(), -1);
  tw.Step(5);
  EXPECT_NEAR(Turned(*t).y, 0, 1e-3) << "turned back as far";
  fan->Change_Rotation();
  EXPECT_FALSE(fan->Clock_Wise);
  tw.Step(5);
  EXPECT_NEAR(Turned(*t).y, 10, 1e-3) << "the first way round again";
}

}  // namespace
}  // namespace game
