#pragma once
// Screenshots read back against a run's report: points of the world projected by the report's
// camera onto the picture, and colours looked for along a line of it.
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/integration/program.h"

namespace skyhook_test {

inline constexpr int kScreenWidth = 960, kScreenHeight = 540;  // the screenshot tests' window

// Screen pixels of a rect, origin top-left, x1 and y1 past its far edges.
struct PixelRect {
  int x0, y0, x1, y1;
};

// Where the layout puts a UI object on the tests' screen (a canvas unit is a pixel there).
inline PixelRect ScreenRect(const engine::GameObject& go) {
  const engine::UiRect& r = go.GetComponent<engine::RectTransform>()->rect();
  return {static_cast<int>(r.min.x), kScreenHeight - static_cast<int>(r.max.y), static_cast<int>(r.max.x),
          kScreenHeight - static_cast<int>(r.min.y)};
}
inline constexpr float kFieldOfView = 60;  // the scenes' camera, degrees, vertical

struct V3 {
  double x = 0, y = 0, z = 0;
};
inline V3 ToV3(const engine::Json& j) { return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 Lerp(V3 a, V3 b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A camera from the report: Euler angles applied z, then x, then y (positive pitch looks down).
struct View {
  V3 position, right, up, forward;
  explicit View(const engine::Json& object) {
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
    double f = (kScreenHeight / 2.0) / std::tan(kFieldOfView / 2 * M_PI / 180);
    sx = kScreenWidth / 2.0 + Dot(d, right) / cz * f;
    sy = kScreenHeight / 2.0 - Dot(d, up) / cz * f;
    return true;
  }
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

// Pixels of the wanted colour within `radius` pixels (a square) of the screen point.
template <class Wanted>
int Around(const Picture& pic, double cx, double cy, int radius, Wanted wanted) {
  int n = 0;
  for (int y = static_cast<int>(cy) - radius; y <= static_cast<int>(cy) + radius; ++y)
    for (int x = static_cast<int>(cx) - radius; x <= static_cast<int>(cx) + radius; ++x)
      if (x >= 0 && y >= 0 && x < pic.w && y < pic.h) n += wanted(pic.At(x, y));
  return n;
}

// Plays the fixture `script` on the sandbox in a window for `frames` frames (fixed time, seed 5):
// the screenshot and the report of the same last frame.
inline void ShootSandbox(const ScratchDir& dir, const std::string& script, int frames, Picture& pic,
                         engine::Json& report) {
  const fs::path shot = dir / "shot.png", rep = dir / "report.json";
  fs::remove(shot);
  fs::remove(rep);
  const int status = RunWindowed({SKYHOOK_BIN, "--scene", "Sandbox", "--frames", std::to_string(frames),
                                   "--fixed-time", "--seed", "5", "--data-dir", (dir / "data").string(),
                                   "--script", Fixture(script).string(), "--screenshot", shot.string(),
                                   "--report", rep.string()});
  ASSERT_EQ(status, 0) << script;
  pic = ReadPicture(shot);
  ASSERT_EQ(pic.w, kScreenWidth);
  ASSERT_EQ(pic.h, kScreenHeight);
  ASSERT_TRUE(fs::exists(rep)) << "no report";
  report = ReadJson(rep);
}

}  // namespace skyhook_test
