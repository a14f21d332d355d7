// The rope and the laser beam as the player sees them: the sandbox in a real window (under Xvfb
// without a display), a screenshot mid-swing and one mid-laser, and the picture checked along
// the screen line where the rope and the beam must be, projected from the run's own report.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/integration/program.h"
#include "tests/integration/screen_view.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

constexpr int kWidth = kScreenWidth, kHeight = kScreenHeight;

class AbilitiesScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  }

  // Plays a fixture script in a window for `frames` frames; the screenshot and the report of
  // the same last frame.
  void Shoot(const std::string& script, int frames, Picture& pic, Json& report) {
    ShootSandbox(dir_, script, frames, pic, report);
  }

  ScratchDir dir_{"skyhook-ability-shot"};
};

TEST_F(AbilitiesScreenshot, TheRopeRunsFromTheHandTowardsTheGrapplePointMidSwing) {
  Picture pic;
  Json report;
  Shoot("abilities_grapple.txt", 22, pic, report);
  const Json* camera = FindObject(report, "Main Camera");
  const Json* hero = FindObject(report, "Hero");
  ASSERT_TRUE(camera && hero);
  Json rope;
  for (const Json& c : (*hero)["components"])
    if (c["type"] == "LineRenderer") rope = c["fields"];
  ASSERT_EQ(rope["positionCount"], 41) << "mid-swing, the rope is out";
  View view(*camera);
  // The rope's first stretch from the hand, before it disappears behind the hero's head.
  double hx, hy, fx, fy;
  V3 hand = ToV3(rope["positions"][0]), far = ToV3(rope["positions"][40]);
  ASSERT_TRUE(view.Project(hand, hx, hy));
  ASSERT_TRUE(view.Project(far, fx, fy));
  double length = std::hypot(fx - hx, fy - hy);
  ASSERT_GT(length, 20) << "the rope spans the screen";
  double t = std::min(1.0, 18 / length);
  auto ropeColour = [](const uint8_t* p) { return p[0] > 170 && p[1] > 140 && p[2] < 150 && p[0] - p[2] > 60; };
  int on = Matches(pic, hx, hy, hx + (fx - hx) * t, hy + (fy - hy) * t, 10, ropeColour);
  EXPECT_GE(on, 7) << "rope colour along the line from the hand (" << hx << ", " << hy << ")";
  // Not just a yellow screen: across the picture the colour is rare.
  int everywhere = 0, samples = 0;
  for (int y = 0; y < pic.h; y += 3)
    for (int x = 0; x < pic.w; x += 3, ++samples) everywhere += ropeColour(pic.At(x, y));
  EXPECT_LT(everywhere, samples / 50);
}

TEST_F(AbilitiesScreenshot, TheBeamGlowsFromTheHeadToTheDummyWhileFiring) {
  Picture pic;
  Json report;
  Shoot("abilities_laser.txt", 40, pic, report);
  const Json* camera = FindObject(report, "Main Camera");
  const Json* beam = FindObject(report, "LaserBeam(Clone)");
  const Json* dummy = FindObject(report, "TrainingYard/DummyA");
  ASSERT_TRUE(camera && beam && dummy) << "firing at the dummy";
  View view(*camera);
  V3 head = ToV3((*beam)["position"]);
  // The beam ends where the camera's aim meets the dummy's front, 0.225 m before its centre.
  V3 target = ToV3((*dummy)["position"]);
  V3 aim = view.forward;
  V3 pivotish = view.position;
  double along = (target.x - 0.225 - pivotish.x) / aim.x;
  V3 end{pivotish.x + aim.x * along, pivotish.y + aim.y * along, pivotish.z + aim.z * along};
  double hx, hy, ex, ey;
  ASSERT_TRUE(view.Project(head, hx, hy));
  ASSERT_TRUE(view.Project(end, ex, ey));
  ASSERT_GT(std::hypot(ex - hx, ey - hy), 10) << "the beam spans the screen";
  // The middle of the beam, clear of the head at one end and the dummy at the other: the white
  // core or the red glow of the beam, brighter than anything of the hero's suit.
  V3 a = Lerp(head, end, 0.25), b = Lerp(head, end, 0.75);
  double ax, ay, bx, by;
  ASSERT_TRUE(view.Project(a, ax, ay) && view.Project(b, bx, by));
  auto beamColour = [](const uint8_t* p) { return p[0] > 235 && (p[1] > 190 || (p[1] < 150 && p[2] < 150)); };
  int on = Matches(pic, ax, ay, bx, by, 8, beamColour);
  EXPECT_GE(on, 6) << "beam colour between (" << ax << ", " << ay << ") and (" << bx << ", " << by << ")";
}

// The crosshair as the player sees it: on the screen point the run reports for the grapple's aim,
// green while the hall under the camera's aim is within the grapple's reach, red when the camera
// looks up into the open sky.
TEST_F(AbilitiesScreenshot, TheCrosshairMarksTheAimPointGreenInReachAndRedOutOfIt) {
  struct Case {
    const char* script;
    int frames;
    bool inReach;
  };
  const Case cases[] = {{"abilities_grapple.txt", 10, true}, {"crosshair_sky.txt", 40, false}};
  auto green = [](const uint8_t* p) { return p[1] > 200 && p[0] < 150 && p[2] < 170; };
  auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 140 && p[2] < 140; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Picture pic;
    Json report;
    Shoot(c.script, c.frames, pic, report);
    const Json* holder = FindObject(report, "HUD/Crosshair");
    ASSERT_TRUE(holder);
    Json fields;
    for (const Json& comp : (*holder)["components"])
      if (comp["type"] == "Crosshair") fields = comp["fields"];
    ASSERT_TRUE(fields["shown"].get<bool>()) << "the grapple can fire";
    EXPECT_EQ(fields["onTarget"].get<bool>(), c.inReach);
    // The report's aim point projected by the report's camera is where the mark is drawn.
    const Json* camera = FindObject(report, "Main Camera");
    ASSERT_TRUE(camera);
    double ax, ay;
    ASSERT_TRUE(View(*camera).Project(ToV3(fields["aimPoint"]), ax, ay));
    const double x = fields["screenPoint"][0].get<double>(), y = kHeight - fields["screenPoint"][1].get<double>();
    EXPECT_NEAR(ax, x, 2);
    EXPECT_NEAR(ay, y, 2);
    auto count = [&](auto wanted, double cx, double cy) {
      int n = 0;
      for (int py = static_cast<int>(cy) - 12; py <= static_cast<int>(cy) + 12; ++py)
        for (int px = static_cast<int>(cx) - 12; px <= static_cast<int>(cx) + 12; ++px)
          if (px >= 0 && py >= 0 && px < pic.w && py < pic.h) n += wanted(pic.At(px, py));
      return n;
    };
    int wantedHere = c.inReach ? count(green, x, y) : count(red, x, y);
    int otherHere = c.inReach ? count(red, x, y) : count(green, x, y);
    EXPECT_GE(wantedHere, 30) << "the four ticks and the dot round (" << x << ", " << y << ")";
    EXPECT_LT(otherHere, 5) << "the other look is not drawn";
    // The colour belongs to the mark, not to what lies behind it.
    int beside = c.inReach ? count(green, x + 60, y) : count(red, x + 60, y);
    EXPECT_LT(beside, wantedHere / 4);
  }
}

}  // namespace
