// Harm in the real program: headless runs of the sandbox district with scripted input, read back
// from the run report, and screenshots in a window (under Xvfb without a display) checked
// against the report. The red car is parked by the avenue 10 m to the hero's right
// (StreetFurniture/ParkedCar0); a man in blue stands 9 m ahead (Pedestrian0).
#include <gtest/gtest.h>

#include <string>

#include "tests/integration/program.h"
#include "tests/integration/screen_view.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

// Scene paths of the two victims. A child is reached by appending to them, as in kCar + "/Fire";
// the std::string around them is needed because two C strings cannot be added.
const char* const kCar = "StreetFurniture/ParkedCar0";
const char* const kPerson = "Pedestrian0";

// Each Play is a new run of the same script, stopped at a later frame, so one test sees several
// moments of one story. Comparing values between runs, such as the car's height before and after
// the blast, holds only while the runs repeat exactly.
class HarmRun : public ::testing::Test {
 protected:
  Json Play(const char* script, int frames) { return PlaySandboxClean(dir_, script, frames); }
  ScratchDir dir_{"skyhook-harm"};
};

TEST_F(HarmRun, TheLaserBurnsAParkedCarUntilItExplodesIsThrownUpAndGoesLater) {
  const char* script = "harm_laser_car.txt";
  Json hit = Play(script, 60);
  Json health = ComponentFields(hit, kCar, "VehicleHealthManager");
  // Without the component there is no object to index, and get<float> below would throw a JSON
  // type error instead of failing with a clear check.
  ASSERT_TRUE(health.is_object());
  EXPECT_LT(health["health"].get<float>(), 75.0f) << "the beam burns it";
  // The lower bound matters as much as the upper: frame 60 must fall between 25 and 75, before the
  // fire, and frame 100 between 0 and 25, with the fire lit and the car not yet blown up.
  EXPECT_GT(health["health"].get<float>(), 25.0f);
  EXPECT_EQ(ComponentFields(hit, kCar, "AIVehicle")["vehicleStatus"], "EmptyOn") << "no longer parked: left on";
  // The Fire child is in the report even while it is off, so its "active" flag is tested and not
  // its presence.
  EXPECT_FALSE((*FindObject(hit, std::string(kCar) + "/Fire"))["active"].get<bool>());
  const float parkedY = (*FindObject(hit, kCar))["position"][1].get<float>();

  Json burning = Play(script, 100);
  health = ComponentFields(burning, kCar, "VehicleHealthManager");
  EXPECT_LT(health["health"].get<float>(), 25.0f);
  EXPECT_GT(health["health"].get<float>(), 0.0f);
  EXPECT_TRUE((*FindObject(burning, std::string(kCar) + "/Fire"))["active"].get<bool>()) << "on fire";

  Json blown = Play(script, 160);
  health = ComponentFields(blown, kCar, "VehicleHealthManager");
  EXPECT_FALSE(health["isAlive"].get<bool>());
  EXPECT_GT((*FindObject(blown, kCar))["position"][1].get<float>(), parkedY + 3) << "thrown up";
  EXPECT_TRUE(FindObject(blown, std::string(kCar) + "/Explosion(Clone)"));
  EXPECT_TRUE(FindObject(blown, "audioObj")) << "the blast is heard";
  // An exact comparison: 0.09f widens to a double slightly above 0.09, so the report has to carry
  // the float's full value, not a rounded one.
  EXPECT_EQ(ComponentFields(blown, std::string(kCar) + "/Body", "MeshRenderer")["sharedMaterial"]["color"][0], 0.09f)
      << "burnt";

  // The explosion comes between frames 100 and 160. At 0.05 s a frame 30 s are 600 frames, so the
  // car goes by frame 760 even if it blew up at 160.
  Json later = Play(script, 760);
  EXPECT_FALSE(FindObject(later, kCar)) << "removed 30 s after the explosion";
  EXPECT_TRUE(FindObject(later, "StreetFurniture/ParkedCar1")) << "the other cars stay";
}

TEST_F(HarmRun, ARocketAtAParkedCarBlowsItUp) {
  const char* script = "harm_rocket_car.txt";
  const char* car = "StreetFurniture/ParkedCar2";
  // Frame 122 has to catch the rocket in the air with the car still alive; the height read here is
  // then the parked one that the blast is measured from. A change to the script's timing moves
  // both frames.
  Json flying = Play(script, 122);
  ASSERT_TRUE(FindObject(flying, "Rocket(Clone)")) << "on its way";
  EXPECT_TRUE(ComponentFields(flying, car, "VehicleHealthManager")["isAlive"].get<bool>());
  const float parkedY = (*FindObject(flying, car))["position"][1].get<float>();
  Json blown = Play(script, 150);
  EXPECT_FALSE(ComponentFields(blown, car, "VehicleHealthManager")["isAlive"].get<bool>());
  EXPECT_GT((*FindObject(blown, car))["position"][1].get<float>(), parkedY + 5) << "thrown up";
  EXPECT_TRUE(FindObject(blown, std::string(car) + "/Explosion(Clone)"));
}

TEST_F(HarmRun, APedestrianPunchedDownFallsAsARagdollDropsItsPlaceAndGoesLater) {
  const char* script = "harm_punch_pedestrian.txt";
  Json standing = Play(script, 140);
  EXPECT_TRUE(ComponentFields(standing, kPerson, "NPCHealthManager")["isAlive"].get<bool>());
  // Hips above 0.8 m mean standing and below 0.4 m lying; the gap keeps a half-finished fall from
  // passing as either.
  EXPECT_GT((*FindObject(standing, std::string(kPerson) + "/Hips"))["position"][1].get<float>(), 0.8f);

  Json down = Play(script, 300);
  Json health = ComponentFields(down, kPerson, "NPCHealthManager");
  EXPECT_FALSE(health["isAlive"].get<bool>());
  EXPECT_LE(health["health"].get<float>(), 0.0f);
  // The two checks belong together: with the Animator off nothing poses the bones, and with the
  // hips' body no longer kinematic physics moves them.
  EXPECT_FALSE(ComponentFields(down, kPerson, "Animator")["enabled"].get<bool>());
  EXPECT_FALSE(ComponentFields(down, std::string(kPerson) + "/Hips", "Rigidbody")["isKinematic"].get<bool>());
  EXPECT_LT((*FindObject(down, std::string(kPerson) + "/Hips"))["position"][1].get<float>(), 0.4f)
      << "the hips lie on the ground";
  EXPECT_TRUE(ComponentFields(down, "Pedestrian1", "NPCHealthManager")["isAlive"].get<bool>())
      << "only the one punched";

  Json gone = Play(script, 520);
  EXPECT_FALSE(FindObject(gone, kPerson)) << "the body goes 15 s after death";
}

// A skip in SetUp also keeps the test body from running, so the tests need no display check of
// their own.
class HarmScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  }
  ScratchDir dir_{"skyhook-harm-shot"};
};

TEST_F(HarmScreenshot, ARagdollLiesInTheStreetInItsOwnColours) {
  Picture pic;
  Json report;
  // The same script and frame as the headless check of the fallen pedestrian, so the picture is
  // taken of a state already tested by numbers.
  ShootSandbox(dir_, "harm_punch_pedestrian.txt", 300, pic, report);
  const Json* camera = FindObject(report, "Main Camera");
  const Json* hips = FindObject(report, std::string(kPerson) + "/Hips");
  const Json* chest = FindObject(report, std::string(kPerson) + "/Hips/Spine/Chest/ChestMesh");
  ASSERT_TRUE(camera && hips && chest);
  EXPECT_LT((*hips)["position"][1].get<float>(), 0.4f) << "lying";
  View view(*camera);
  double x, y;
  ASSERT_TRUE(view.Project(ToV3((*chest)["position"]), x, y));
  // A point can project and still lie outside the picture, so the bounds are checked before pixels
  // are read around it.
  ASSERT_TRUE(x > 0 && y > 0 && x < pic.w && y < pic.h) << "in view";
  // The blue shirt (0.2, 0.45, 0.75), lit or in shade; the pavement round it is grey.
  auto shirt = [](const uint8_t* p) { return p[2] > p[0] + 40 && p[2] > p[1] + 15; };
  // As bytes the shirt is about (51, 115, 191): blue leads red by 140 and green by 76. At half the
  // light the leads are still about 70 and 38, while grey has none.
  EXPECT_GE(Around(pic, x, y, 4, shirt), 12) << "the shirt at (" << x << ", " << y << ")";
  int everywhere = 0, samples = 0;
  // Guards the test above against a picture that is blue all over. Every third pixel of the lower
  // half is sampled: at 960 by 540 that is 90 rows of 320, 28800 samples, of which fewer than 1440
  // may look like the shirt.
  for (int py = pic.h / 2; py < pic.h; py += 3)
    for (int px = 0; px < pic.w; px += 3, ++samples) everywhere += shirt(pic.At(px, py));
  EXPECT_LT(everywhere, samples / 20) << "not just a blue screen";
}

TEST_F(HarmScreenshot, ABurningCarShowsItsFire) {
  Picture pic;
  Json report;
  ShootSandbox(dir_, "harm_laser_car.txt", 100, pic, report);
  const Json* camera = FindObject(report, "Main Camera");
  const Json* fire = FindObject(report, std::string(kCar) + "/Fire");
  ASSERT_TRUE(camera && fire);
  ASSERT_TRUE((*fire)["active"].get<bool>()) << "burning";
  double x, y;
  ASSERT_TRUE(View(*camera).Project(ToV3((*fire)["position"]), x, y));
  // Flames: bright orange to yellow, above the red paint.
  auto flame = [](const uint8_t* p) { return p[0] > 220 && p[1] > 110 && p[2] < 150 && p[0] > p[2] + 90; };
  // Picture rows count downwards, so y - 8 looks 8 pixels above the fire's own position, where the
  // flames rise. The green limit of 110 keeps plain red paint from counting.
  EXPECT_GE(Around(pic, x, y - 8, 10, flame), 6) << "flames at (" << x << ", " << y << ")";
}

}  // namespace
