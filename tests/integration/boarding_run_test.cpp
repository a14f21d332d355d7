// The real program: the hero walks to a parked car of the district, gets in, drives it ahead,
// brakes and gets out beside the door, all from an input script, read from the run's reports.
#include "tests/integration/program.h"

namespace skyhook_test {
namespace {
using engine::Json;

constexpr const char* kCar = "StreetFurniture/ParkedCar0";
// While seated the hero is a child of the car's SitPoint and is found under this path instead of
// plain "Hero", so the path that exists tells whether he is in the car.
constexpr const char* kSeated = "StreetFurniture/ParkedCar0/SitPoint/Hero";

class BoardingRun : public ::testing::Test {
 protected:
  // Each call plays the same script from its start and stops after `frames`, so the stages below
  // come from separate runs. Their positions can be compared only as long as those runs repeat
  // alike.
  Json Play(int frames) { return PlaySandboxClean(dir_, "board_drive_leave.txt", frames); }
  static engine::Vec3 Position(const Json& report, const std::string& path) {
    const Json* o = FindObject(report, path);
    // Recorded as a failure with the origin as the result, because a fatal ASSERT cannot be used
    // in a function that returns a value.
    if (!o) {
      ADD_FAILURE() << "no " << path;
      return engine::Vec3(0.0f);
    }
    const Json& p = (*o)["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  }
  ScratchDir dir_{"skyhook-boarding-run"};
};

TEST_F(BoardingRun, WalksToAParkedCarGetsInDrivesItAndGetsOut) {
  const Json seated = Play(209);
  ASSERT_NE(FindObject(seated, kSeated), nullptr) << "the hero sits under the car's seat";
  const Json drive = ComponentFields(seated, kSeated, "DriveVehicle");
  EXPECT_EQ(drive["playerCarStatus"], "Sit");
  EXPECT_EQ(drive["gettingOnCar"], true);
  EXPECT_EQ(ComponentFields(seated, kSeated, "ThirdPersonCharacter")["enabled"], false);
  EXPECT_EQ(ComponentFields(seated, kSeated, "CapsuleCollider")["enabled"], false);
  EXPECT_EQ(ComponentFields(seated, kCar, "AIVehicle")["vehicleStatus"], "Player");
  EXPECT_EQ(ComponentFields(seated, "Main Camera", "VehicleCamera")["enabled"], true);
  EXPECT_EQ(ComponentFields(seated, "Main Camera", "PlayerCamera")["enabled"], false);
  const engine::Vec3 parked = Position(seated, kCar);

  const Json driven = Play(300);
  const engine::Vec3 there = Position(driven, kCar);
  EXPECT_GT(there.z - parked.z, 4) << "two seconds ahead (north) at full throttle";
  EXPECT_NEAR(there.x, parked.x, 0.3f) << "straight on";
  ASSERT_NE(FindObject(driven, kSeated), nullptr) << "the hero rides along";

  const Json out = Play(400);
  ASSERT_NE(FindObject(out, "Hero"), nullptr) << "the hero is out, at the top of the scene again";
  EXPECT_EQ(ComponentFields(out, "Hero", "DriveVehicle")["gettingOnCar"], false);
  EXPECT_EQ(ComponentFields(out, "Hero", "ThirdPersonCharacter")["enabled"], true);
  EXPECT_EQ(ComponentFields(out, "Hero", "CapsuleCollider")["enabled"], true);
  EXPECT_EQ(ComponentFields(out, kCar, "AIVehicle")["vehicleStatus"], "EmptyOn");
  EXPECT_EQ(ComponentFields(out, "Main Camera", "PlayerCamera")["enabled"], true);
  const engine::Vec3 car = Position(out, kCar);
  // `there` is the car's place at frame 300, so it must be almost at rest by then and stay put
  // while the hero gets out.
  EXPECT_LT(engine::math::Distance(car, there), 0.5f) << "the handbrake held it";
  const engine::Vec3 hero = Position(out, "Hero");
  // Offsets along the world axes serve here because the car drove straight north, which puts its
  // left side towards -x. With the car at x = 10 the hero must stand between 8.2 and 8.8.
  EXPECT_NEAR(hero.x, car.x - 1.5f, 0.3f) << "beside the driver's door";
  EXPECT_NEAR(hero.z, car.z + 0.2f, 0.3f);
  EXPECT_LT(hero.y, 0.2f) << "standing on the street";
}

}  // namespace
}  // namespace skyhook_test
