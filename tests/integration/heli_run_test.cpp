// The real program flying the district's helicopter (--pilot: its engine on from the start,
// as taking the pilot's seat leaves it) from an input script: it waits on the roof until the
// rotor is fast enough, then climbs on "UpDown", flies forward on "Vertical" and hovers.
#include "tests/integration/program.h"

namespace skyhook_test {
namespace {
using engine::Json;

class HeliRun : public ::testing::Test {
 protected:
  Json Play(int frames) {
    Json r = PlaySandboxHeadless(dir_, Fixture("heli_climb_forward.txt"), frames, {"--pilot", "Helicopter"});
    for (const Json& line : r.value("log", Json::array()))
      EXPECT_EQ(line.value("level", "Info"), "Info") << frames << ": " << line.dump();
    return r;
  }
  static engine::Vec3 Position(const Json& report) {
    const Json* o = FindObject(report, "Helicopter");
    if (!o) {
      ADD_FAILURE() << "no helicopter at the top of the scene";
      return engine::Vec3(0.0f);
    }
    const Json& p = (*o)["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  }
  ScratchDir dir_{"skyhook-heli-run"};
};

TEST_F(HeliRun, ClimbsOffTheRoofFliesForwardAndHovers) {
  const Json parked = Play(80);
  const engine::Vec3 roof = Position(parked);
  EXPECT_NEAR(roof.y, 10.3f, 0.2f) << "standing on BrickEast's roof";
  EXPECT_NEAR(ComponentFields(parked, "Helicopter", "Rotator")["currentRotationSpeed"].get<float>(), 16, 0.3f)
      << "0.2 a frame, not yet lifting";

  const Json climbed = Play(170);
  const engine::Vec3 up = Position(climbed);
  EXPECT_GT(up.y, roof.y + 12) << "three seconds of climbing at up to 7 m/s";
  EXPECT_NEAR(up.x, roof.x, 0.2f);
  EXPECT_NEAR(up.z, roof.z, 0.2f);

  const Json flown = Play(300);
  const engine::Vec3 there = Position(flown);
  EXPECT_GT(there.z, up.z + 30) << "three seconds forward at up to 14 m/s, and the easing out";
  EXPECT_NEAR(there.x, up.x, 0.2f);
  EXPECT_GT(there.y, up.y) << "the climb eases out; no gravity while the rotor runs";
  EXPECT_LT(there.y, up.y + 8);
  const Json audio = ComponentFields(flown, "Helicopter", "HeliAudioManager");
  EXPECT_NEAR(audio["finalPitch"].get<float>(), 1, 0.05f) << "the rotor sound settles at its hovering pitch";

  const engine::Vec3 later = Position(Play(340));
  EXPECT_NEAR(engine::math::Distance(later, there), 0, 0.3f) << "hovers in place with no input";
}

TEST_F(HeliRun, APilotOfNoHelicopterEndsTheRun) {
  for (const char* name : {"Nobody", "ParkedCar0"}) {  // no object; an object without HeliControls
    SCOPED_TRACE(name);
    EXPECT_EQ(RunProgram({SKYHOOK_BIN, "--headless", "--data-dir", (dir_ / "data").string(), "--scene", "Sandbox",
                          "--frames", "1", "--pilot", name}),
              1);
  }
}

}  // namespace
}  // namespace skyhook_test
