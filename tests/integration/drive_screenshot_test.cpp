// The driving and flying views in a window (under Xvfb without a display), in touch mode: the
// same run shot twice, once with a last tap on the view so that the on-screen control set of
// the vehicle is drawn, and once without. The car's arrows, BRAKE and GAS and the helicopter's
// sticks stand over the view where the desktop picture shows the world; above them the two
// pictures agree; the EXIT button shows, and no crosshair while the hero is in a vehicle.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/integration/drive_content.h"
#include "tests/integration/program.h"

namespace skyhook_test {
namespace {
using engine::Json;

constexpr int kWidth = 960, kHeight = 540;

struct Box {
  int x0, y0, x1, y1;
  const char* what;
};

// `script` played in a window for `frames` frames on `content`, with the tap of
// drive_touch_again.txt after it when `tap`.
Picture Shoot(const ScratchDir& dir, const std::string& name, const std::string& script, bool tap, int frames,
              const fs::path& content) {
  const fs::path played = dir / (name + ".txt");
  {
    std::ofstream out(played);
    out << std::ifstream(Fixture(script)).rdbuf() << "\n";
    if (tap) out << std::ifstream(Fixture("drive_touch_again.txt")).rdbuf();
  }
  const fs::path shot = dir / (name + ".png");
  EXPECT_EQ(RunWindowed({SKYHOOK_BIN, "--scene", "City", "--frames", std::to_string(frames), "--fixed-time", "--seed",
                         "5", "--content", content.string(), "--data-dir", (dir / name).string(), "--script",
                         played.string(), "--screenshot", shot.string()}),
            0)
      << name;
  return ReadPicture(shot);
}

// Mean absolute difference of the two pictures over a box, per channel and pixel.
double Difference(const Picture& a, const Picture& b, const Box& r) {
  double diff = 0;
  int n = 0;
  for (int y = r.y0; y < r.y1; y += 2)
    for (int x = r.x0; x < r.x1; x += 2, ++n)
      for (int k = 0; k < 3; ++k) diff += std::abs(a.At(x, y)[k] - b.At(x, y)[k]);
  return diff / (3.0 * n);
}

// Pixels of the crosshair's green round the middle of the screen.
int CrosshairGreen(const Picture& p) {
  int n = 0;
  for (int y = kHeight / 2 - 16; y < kHeight / 2 + 16; ++y)
    for (int x = kWidth / 2 - 16; x < kWidth / 2 + 16; ++x) {
      const uint8_t* c = p.At(x, y);
      n += c[1] > c[0] + 60 && c[1] > c[2] + 40;
    }
  return n;
}

void ExpectTheControlSet(const Picture& desktop, const Picture& touched, const std::vector<Box>& controls) {
  ASSERT_EQ(desktop.w, kWidth);
  ASSERT_EQ(desktop.h, kHeight);
  ASSERT_EQ(touched.w, kWidth);
  ASSERT_EQ(touched.h, kHeight);
  // Above the controls, left of EXIT: the tap changed nothing else.
  EXPECT_LT(Difference(desktop, touched, {0, 110, 800, 280, "view"}), 3.0);
  for (const Box& b : controls) EXPECT_GT(Difference(desktop, touched, b), 12.0) << b.what << " drawn over the view";
  // EXIT, red, below the help button.
  int red = 0;
  for (int y = 68; y < 100; y += 2)
    for (int x = 826; x < 936; x += 2) {
      const uint8_t* c = touched.At(x, y);
      red += c[0] > c[1] + 50 && c[0] > c[2] + 50;
    }
  EXPECT_GT(red, 300) << "the EXIT button";
  EXPECT_EQ(CrosshairGreen(desktop), 0) << "no crosshair in a vehicle";
  EXPECT_EQ(CrosshairGreen(touched), 0) << "no crosshair in a vehicle";
}

TEST(DriveScreenshot, DrivingUpTheAvenueTheCarControlsAreDrawnInTouchMode) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const ScratchDir dir("skyhook-drive-shot");
  const fs::path content = ContentFile("");
  const Picture desktop = Shoot(dir, "desktop", "drive_car_avenue.txt", false, 330, content);
  const Picture touched = Shoot(dir, "touched", "drive_car_avenue.txt", true, 330, content);
  ExpectTheControlSet(desktop, touched,
                      {{40, 410, 120, 490, "left arrow"},
                       {160, 410, 240, 490, "right arrow"},
                       {705, 420, 795, 500, "BRAKE"},
                       {830, 380, 920, 500, "GAS"}});
}

TEST(DriveScreenshot, FlyingTheHelicopterItsSticksAreDrawnInTouchMode) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const ScratchDir dir("skyhook-heli-shot");
  // The hero starts on the roof beside the helicopter, as in the flying run.
  const fs::path content = ContentWithTheHeroOnTheHelicopterRoof(dir);

  const Picture desktop = Shoot(dir, "desktop", "drive_heli_block.txt", false, 340, content);
  const Picture touched = Shoot(dir, "touched", "drive_heli_block.txt", true, 340, content);
  ExpectTheControlSet(desktop, touched,
                      {{60, 350, 190, 480, "MOVE stick"},
                       {845, 320, 915, 500, "UP / DOWN stick"},
                       {620, 440, 780, 500, "TURN stick"}});
}

}  // namespace
}  // namespace skyhook_test
