// The rope and the laser beam as the player sees them: the sandbox in a real window (under Xvfb
// without a display), a screenshot mid-swing and one mid-laser, and the picture checked along
// the screen line where the rope and the beam must be, projected from the run's own report.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

constexpr int kWidth = 960, kHeight = 540;
constexpr float kFieldOfView = 60;  // the sandbox camera's, degrees, vertical

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 ToV3(const Json& j) { return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Lerp(V3 a, V3 b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A camera from the report: Euler angles applied z, then x, then y (positive pitch looks down).
struct View {
  V3 position, right, up, forward;
  explicit View(const Json& object) {
    position = ToV3(object["position"]);
    const double d = M_PI / 180;
    const double x = object["rotation"][0].get<double>() * d, y = object["rotation"][1].get<double>() * d,
                 z = object["rotation"][2].get<double>() * d;
    auto rotate = [&](V3 v) {
      V3 a{v.x * std::cos(z) - v.y * std::sin(z), v.x * std::sin(z) + v.y * std::cos(z), v.z};  // roll
      V3 b{a.x, a.y * std::cos(x) - a.z * std::sin(x), a.y * std::sin(x) + a.z * std::cos(x)};  // pitch
      return V3{b.x * std::cos(y) + b.z * std::sin(y), b.y, -b.x * std::sin(y) + b.z * std::cos(y)};  // yaw
    };
    right = rotate({1, 0, 0});
    up = rotate({0, 1, 0});
    forward = rotate({0, 0, 1});
  }
  // Screen pixel (origin top-left); false behind the camera.
  bool Project(V3 p, double& sx, double& sy) const {
    V3 d = p - position;
    double cz = Dot(d, forward);
    if (cz < 0.05) return false;
    double f = (kHeight / 2.0) / std::tan(kFieldOfView / 2 * M_PI / 180);
    sx = kWidth / 2.0 + Dot(d, right) / cz * f;
    sy = kHeight / 2.0 - Dot(d, up) / cz * f;
    return true;
  }
};

class AbilitiesScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  }

  // Plays a fixture script in a window for `frames` frames; the screenshot and the report of
  // the same last frame.
  void Shoot(const std::string& script, int frames, Picture& pic, Json& report) {
    const fs::path shot = dir_ / "shot.png", rep = dir_ / "report.json";
    fs::remove(shot);
    fs::remove(rep);
    const int status = RunWindowed({SKYHOOK_BIN, "--scene", "Sandbox", "--frames", std::to_string(frames),
                                     "--fixed-time", "--seed", "5", "--data-dir", (dir_ / "data").string(),
                                     "--script", Fixture(script).string(), "--screenshot", shot.string(),
                                     "--report", rep.string()});
    ASSERT_EQ(status, 0) << script;
    pic = ReadPicture(shot);
    ASSERT_EQ(pic.w, kWidth);
    ASSERT_EQ(pic.h, kHeight);
    ASSERT_TRUE(fs::exists(rep)) << "no report";
    report = ReadJson(rep);
  }

  ScratchDir dir_{"skyhook-ability-shot"};
};

// How many of the points sampled along a screen segment have a pixel of the wanted colour
// within two pixels of them.
template <class Wanted>
int Matches(const Picture& pic, double x0, double y0, double x1, double y1, int samples, Wanted wanted) {
  int hits = 0;
  for (int i = 0; i < samples; ++i) {
    double t = (i + 0.5) / samples;
    int cx = static_cast<int>(std::lround(x0 + (x1 - x0) * t)), cy = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
    bool found = false;
    for (int y = cy - 2; y <= cy + 2 && !found; ++y)
      for (int x = cx - 2; x <= cx + 2 && !found; ++x)
        if (x >= 0 && y >= 0 && x < pic.w && y < pic.h) found = wanted(pic.At(x, y));
    hits += found;
  }
  return hits;
}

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
