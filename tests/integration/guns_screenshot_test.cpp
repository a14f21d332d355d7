// A gun as the player sees it: the sandbox in a real window (under Xvfb without a display), the
// pistol in the hero's hand at the shooting range, the crosshair on the target, and the muzzle
// flash on the frame of the shot, found in the screenshot's pixels where the run's report puts
// them. The frame before the shot is the control: the gun and the crosshair, and no flash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/integration/program.h"
#include "tests/integration/screen_view.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

const char* const kPistol = "Hero/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand/WeaponHolder/Pistol";

class GunsScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  }
  void Shoot(int frames, Picture& pic, Json& report) {
    fs::remove_all(dir_ / "data");  // both runs start from the same stored settings
    ShootSandbox(dir_, "guns_range_shot.txt", frames, pic, report);
  }
  ScratchDir dir_{"skyhook-guns-shot"};
};

// The gun's dark steel: nearly black and grey, unlike the navy gloves or the crimson suit.
bool Steel(const uint8_t* p) {
  return p[0] < 70 && p[1] < 70 && p[2] < 80 && std::abs(p[0] - p[1]) < 14 && std::abs(p[2] - p[1]) < 18;
}
// The flash's glowing yellow.
bool Flash(const uint8_t* p) { return p[0] > 220 && p[1] > 160 && p[2] < 170 && p[0] - p[2] > 70; }
bool CrosshairGreen(const uint8_t* p) { return p[1] > 200 && p[0] < 150 && p[2] < 170; }

TEST_F(GunsScreenshot, ThePistolInHandTheCrosshairAndTheMuzzleFlashOnTheFrameOfTheShot) {
  for (bool firing : {false, true}) {
    SCOPED_TRACE(firing ? "the frame of the shot" : "the frame before");
    Picture pic;
    Json report;
    Shoot(firing ? 100 : 99, pic, report);
    const Json* camera = FindObject(report, "Main Camera");
    const Json* gun = FindObject(report, kPistol);
    ASSERT_TRUE(camera && gun);
    ASSERT_TRUE((*gun)["activeInHierarchy"].get<bool>()) << "the pistol is in the hand";
    View view(*camera);

    double gx, gy;
    ASSERT_TRUE(view.Project(ToV3((*gun)["position"]), gx, gy));
    EXPECT_GE(Around(pic, gx, gy, 8, Steel), 6) << "the gun at (" << gx << ", " << gy << ")";

    const Json* hud = FindObject(report, "HUD/Crosshair");
    ASSERT_TRUE(hud);
    Json crosshair;
    for (const Json& c : (*hud)["components"])
      if (c["type"] == "Crosshair") crosshair = c["fields"];
    ASSERT_TRUE(crosshair["shown"].get<bool>());
    const double cx = crosshair["screenPoint"][0].get<double>(), cy = kScreenHeight - crosshair["screenPoint"][1].get<double>();
    EXPECT_GE(Around(pic, cx, cy, 12, CrosshairGreen), 10) << "the crosshair at (" << cx << ", " << cy << ")";

    const Json* flash = FindObject(report, kPistol + std::string("/ShootPoint/MuzzleFlash(Clone)"));
    EXPECT_EQ(flash != nullptr, firing);
    // Where the flash is on the frame of the shot: at the muzzle, in front of the gun.
    double fx = gx, fy = gy;
    if (flash) {
      ASSERT_TRUE(view.Project(ToV3((*flash)["position"]), fx, fy));
    }
    const int glow = Around(pic, fx, fy, 10, Flash);
    if (firing)
      EXPECT_GE(glow, 6) << "the flash at (" << fx << ", " << fy << ")";
    else
      EXPECT_EQ(glow, 0) << "no flash before the shot";
  }
}

}  // namespace
