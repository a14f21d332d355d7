// The City in the real program: the demo tools/run plays there, read back from headless runs'
// reports, and a screenshot in a window (under Xvfb without a display) of the street where the
// hero starts, with the HUD's minimap in its corner.
//
// The hero starts on the pavement west of the middle avenue (x = 0), beside the plaza (x -59..-7,
// z -53..-5); across the avenue stands a tower whose west wall is at x = 11.8 (z -48..-10).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/minimap.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

struct Hero {
  float x = NAN, y = NAN, z = NAN;
  Json params = Json::object();
  bool Param(const char* name) const { return params.value(name, false); }
};

class CityRun : public ::testing::Test {
 protected:
  // Plays `script` on the City for `frames` frames: where the hero is and its animator's
  // parameters; every line of the log is an Info line.
  Hero Play(const fs::path& script, int frames) {
    Hero h;
    const Json report = PlayHeadless(dir_, "City", script, frames);
    EXPECT_EQ(report.value("scene", Json::object()).value("name", ""), "City");
    for (const Json& line : report.value("log", Json::array()))
      EXPECT_EQ(line.value("level", "Info"), "Info") << frames << ": " << line.dump();
    const Json* hero = FindObject(report, "Hero");
    if (!hero) {
      ADD_FAILURE() << "no hero in the report after " << frames << " frames";
      return h;
    }
    h.x = (*hero)["position"][0].get<float>();
    h.y = (*hero)["position"][1].get<float>();
    h.z = (*hero)["position"][2].get<float>();
    for (const Json& c : (*hero)["components"])
      if (c["type"] == "Animator") h.params = c["fields"].value("parameters", Json::object());
    return h;
  }
  ScratchDir dir_{"skyhook-cityrun"};
};

TEST_F(CityRun, TheDemoWalksUpTheAvenueSwingsOntoATowerClimbsItAndGlidesOverThePlaza) {
  const fs::path demo = ContentFile("scripts/city_demo.txt");

  Hero avenue = Play(demo, 60);
  EXPECT_TRUE(avenue.Param("OnGround"));
  EXPECT_NEAR(avenue.x, -9.0f, 0.5f) << "straight up the pavement";
  EXPECT_GT(avenue.z, -20.0f) << "sprinted some 20 m north";
  EXPECT_NEAR(avenue.y, 0.15f, 0.05f) << "on the kerb";

  Hero swing = Play(demo, 94);
  EXPECT_TRUE(swing.Param("grapple")) << "on the line across the avenue";

  Hero wall = Play(demo, 120);
  EXPECT_TRUE(wall.Param("isCrawling")) << "on the tower's wall";
  EXPECT_NEAR(wall.x, 11.5f, 0.5f);
  EXPECT_GT(wall.y, 8.0f);

  Hero high = Play(demo, 280);
  EXPECT_TRUE(high.Param("isCrawling"));
  EXPECT_GT(high.y, wall.y + 15.0f) << "climbed on up";

  Hero glide = Play(demo, 420);
  EXPECT_TRUE(glide.Param("isGliding")) << "the demo ends in the glide";
  EXPECT_FALSE(glide.Param("isCrawling"));
  EXPECT_GT(glide.y, 5.0f);
  EXPECT_LT(glide.y, high.y);
  EXPECT_TRUE(glide.x > -59 && glide.x < -7 && glide.z > -53 && glide.z < -5)
      << "over the plaza: " << glide.x << ", " << glide.z;
}

constexpr int kWidth = 960, kHeight = 540;
constexpr int kFrames = 30;

// The minimap as the same scene lays it out after the same frames: its rect on screen (pixels,
// y down) and its picture.
struct Map {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int size = 0;
  std::vector<engine::Color> texels;  // row by row, top row first
  std::vector<engine::Vec2> marks;    // where the marks (the mission's objective) are drawn
};

Map LayOutTheMap() {
  Map m;
  LayOutScene("City", kWidth, kHeight, [](engine::World& world) {
    for (int i = 0; i < kFrames; ++i) world.Step(1.0f / 20.0f);
  }, [&](engine::World& world) {
    auto* map = world.FindObjectOfType<game::Minimap>();
    if (!map) {
      ADD_FAILURE() << "no minimap in the City";
      return;
    }
    const engine::UiRect& r = map->GetComponent<engine::RectTransform>()->rect();
    m.x0 = static_cast<int>(r.min.x), m.x1 = static_cast<int>(r.max.x);
    m.y0 = kHeight - static_cast<int>(r.max.y), m.y1 = kHeight - static_cast<int>(r.min.y);
    m.size = map->picture().width;
    for (game::MinimapMark* mark : world.FindObjectsOfType<game::MinimapMark>())
      if (mark->MinimapKind() != game::MinimapMarkKind::None) m.marks.push_back(map->PictureOf(mark->MinimapPosition()));
    for (int y = 0; y < m.size; ++y)
      for (int x = 0; x < m.size; ++x) m.texels.push_back(map->Texel(x, y));
  });
  return m;
}

float Brightness(const uint8_t* p) { return (p[0] + p[1] + p[2]) / 3.0f; }

TEST(CityScreenshot, AStreetOfTheCityWithTheMinimapOfItsStreetsInTheCorner) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const Map map = LayOutTheMap();
  ASSERT_GT(map.size, 0);
  ASSERT_GT(map.x1 - map.x0, 100) << "the map is laid out in the HUD's corner";

  const ScratchDir dir("skyhook-cityshot");
  const fs::path shot = dir / "city.png", skip = dir / "skip.txt";
  std::ofstream(skip) << "frame 1 press Submit\n";  // past the introduction
  ASSERT_EQ(RunWindowed({SKYHOOK_BIN, "--scene", "City", "--frames", std::to_string(kFrames), "--fixed-time",
                         "--data-dir", (dir / "data").string(), "--script", skip.string(), "--screenshot",
                         shot.string()}),
            0);
  const Picture pic = ReadPicture(shot);
  ASSERT_EQ(pic.w, kWidth);
  ASSERT_EQ(pic.h, kHeight);

  // The street: the sky up the avenue between the towers, and the pavement at the hero's feet
  // lit far brighter than the road beside it.
  int sky = 0;
  for (int x = 380; x < 580; ++x) {
    const uint8_t* p = pic.At(x, 120);
    sky += p[2] > 170 && p[2] > p[0] + 20;
  }
  EXPECT_GT(sky, 5) << "some sky up the avenue";
  EXPECT_GT(Brightness(pic.At(440, 520)), Brightness(pic.At(900, 400)) + 40) << "pavement lighter than the road";

  // The minimap shows what its picture holds: its road texels dark, its pavements light, the
  // hero's arrow yellow in the middle, and the scene round its rim.
  auto screen = [&](int tx, int ty) {
    const int x = map.x0 + (tx * 2 + 1) * (map.x1 - map.x0) / (2 * map.size);
    const int y = map.y0 + (ty * 2 + 1) * (map.y1 - map.y0) / (2 * map.size);
    return pic.At(x, y);
  };
  int roads = 0, pavements = 0, checked = 0;
  for (int ty = 8; ty < map.size - 8; ty += 3)
    for (int tx = 8; tx < map.size - 8; tx += 3) {
      // Away from the rim, the arrow and the marks, where a pixel of the screen is one texel's colour.
      const float r = std::hypot(tx + 0.5f - map.size / 2.0f, ty + 0.5f - map.size / 2.0f);
      if (r > map.size / 2.0f - 10 || r < 12) continue;
      bool nearMark = false;  // a mark a texel off in the window's frame would not match
      for (const engine::Vec2& at : map.marks) nearMark |= std::hypot(tx + 0.5f - at.x, ty + 0.5f - at.y) < 8;
      if (nearMark) continue;
      const engine::Color c = map.texels[ty * map.size + tx];
      const float b = (c.r + c.g + c.b) / 3.0f * 255.0f;
      if (c.a < 0.85f) continue;
      ++checked;
      const float seen = Brightness(screen(tx, ty));
      if (b < 80) {  // road
        ++roads;
        EXPECT_LT(seen, 100) << "road texel " << tx << ", " << ty;
      } else if (b > 130 && b < 170 && std::fabs(c.r - c.b) < 0.1f) {  // pavement
        ++pavements;
        EXPECT_GT(seen, 110) << "pavement texel " << tx << ", " << ty;
      }
    }
  EXPECT_GT(checked, 150);
  EXPECT_GT(roads, 20) << "streets round the hero";
  EXPECT_GT(pavements, 20);
  const uint8_t* arrow = screen(map.size / 2, map.size / 2 - 2);
  EXPECT_GT(arrow[0], 200);
  EXPECT_GT(arrow[1], 160);
  EXPECT_LT(arrow[2], 120) << "the hero's arrow";
}

}  // namespace
