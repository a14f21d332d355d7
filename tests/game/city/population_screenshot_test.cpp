// The population manager's status as the player sees it: a small city scene in a real window
// (under Xvfb when there is no display) with the status on, its three black lines found in the
// screenshot where they are drawn, and gone once the status is switched off.
#include <filesystem>
#include <string>

#include "city_fixture.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/screenshot.h"
#include "engine/render/xvfb.h"
#include "tests/integration/program.h"

namespace game::city_test {
namespace {

constexpr const char* kChildFlag = "SKYHOOK_POPULATION_SHOT_CHILD";

// A pale sky behind the status, so its black ink stands out.
const char* kScene = R"({"objects": [
  {"name": "camera", "tag": "MainCamera", "position": [0, 1, -6],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": [0.8, 0.85, 0.9, 1]}}]}
]})";

bool Ink(const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; }

struct Ink_ {
  int pixels = 0;
  int left = 1 << 20, right = -1;  // the columns the ink spans
};
Ink_ InkIn(const skyhook_test::Picture& pic, int x0, int y0, int x1, int y1) {
  Ink_ ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Ink(pic.At(x, y))) {
        ++ink.pixels;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
  return ink;
}

class PopulationScreenshot : public CityTest {
 protected:
  skyhook_test::Picture Shot(int frames, bool keep = false) {
    tw.Step(frames);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("skyhook_population_" + std::to_string(getpid()) + ".png")).string();
    EXPECT_TRUE(SaveScreenshot(path));
    // Set SKYHOOK_POPULATION_SHOT_OUT to a file name to keep a copy of the status for looking at.
    if (const char* out = std::getenv("SKYHOOK_POPULATION_SHOT_OUT"); out && keep) {
      EXPECT_TRUE(SaveScreenshot(out));
    }
    skyhook_test::Picture pic = skyhook_test::ReadPicture(path);
    std::filesystem::remove(path);
    return pic;
  }

  void DrawAndCheck() {
    WindowOptions options;
    options.width = 960;
    options.height = 540;
    RenderSystem* rs = RenderSystem::CreateWindowed(tw.world(), options);
    ASSERT_NE(rs, nullptr) << "no window or GLES 3.0 context on this display";
    tw.Load(kScene);
    AIContoller* p = Population({}, 5, 4);
    ASSERT_TRUE(p->showStatus) << "on unless the scene switches it off";
    p->currentVehicles = 3;
    p->currentHumans = 2;

    skyhook_test::Picture pic = Shot(20, true);
    ASSERT_EQ(pic.w, 960);
    ASSERT_EQ(pic.h, 540);
    // Each line in its 200 x 20 box from the top-left: "Max Vehicles: 3/4" at 30,
    // "Max Humans: 2/5" at 60, "FPS: 20.0" at 100; the longer the text, the wider its ink.
    const struct {
      const char* line;
      int top, minWidth, maxWidth;
    } lines[] = {{"vehicles", 30, 90, 190}, {"humans", 60, 80, 180}, {"fps", 100, 45, 120}};
    for (const auto& l : lines) {
      SCOPED_TRACE(l.line);
      const Ink_ ink = InkIn(pic, 0, l.top, 260, l.top + 20);
      EXPECT_GE(ink.pixels, 60);
      EXPECT_NEAR(ink.left, 11, 3) << "from the left edge of its box";
      EXPECT_GE(ink.right - ink.left, l.minWidth);
      EXPECT_LE(ink.right - ink.left, l.maxWidth);
    }
    EXPECT_EQ(InkIn(pic, 0, 0, 960, 28).pixels, 0) << "nothing above the first line";
    EXPECT_EQ(InkIn(pic, 0, 82, 960, 98).pixels, 0) << "nothing between the humans and the rate";
    EXPECT_EQ(InkIn(pic, 0, 122, 960, 540).pixels, 0) << "nothing below the rate";

    p->showStatus = false;
    pic = Shot(1);
    EXPECT_EQ(InkIn(pic, 0, 0, 960, 540).pixels, 0) << "switched off, the status is gone";
  }
};

TEST_F(PopulationScreenshot, TheStatusIsDrawnInBlackAtTheTopLeftWhileOn) {
  if (!NeedsVirtualDisplay(kChildFlag)) {
    DrawAndCheck();
    return;
  }
  if (!XvfbAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
  int status = RerunSelfUnderXvfb({"--gtest_filter=PopulationScreenshot.TheStatusIsDrawnInBlackAtTheTopLeftWhileOn"},
                                  kChildFlag);
  EXPECT_EQ(status, 0) << "the test failed on the virtual display (its output is above)";
}

}  // namespace
}  // namespace game::city_test
