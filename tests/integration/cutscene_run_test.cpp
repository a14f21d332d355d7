// The City's introduction in the real program: it plays when the City starts, with the HUD
// hidden, its own camera high over the city, bars and a subtitle; it ends by itself, or at
// once with Return or the skip button, and the HUD and the main camera are back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

class IntroRun : public ::testing::Test {
 protected:
  Json Play(const std::string& script, int frames) {
    const fs::path file = dir_ / "script.txt";
    std::ofstream(file) << script;
    report_ = PlayHeadless(dir_, "City", file, frames);
    for (const Json& line : report_.value("log", Json::array()))
      EXPECT_EQ(line.value("level", "Info"), "Info") << line.dump();
    return report_;
  }
  bool Active(const std::string& path) const {
    const Json* o = FindObject(report_, path);
    EXPECT_TRUE(o) << "no " << path;
    return o && o->value("active", false);
  }
  float HudAlpha() const { return ComponentFields(report_, "HUD", "CanvasGroup").value("alpha", -1.0f); }
  // True while the introduction runs: its object, its camera and the subtitle layer are on and
  // the HUD is hidden; false when all of them are back as play has them.
  bool Running() const {
    const bool on = Active("CutsceneAssets/IntroCutscene");
    EXPECT_EQ(Active("CutsceneAssets/IntroCamera"), on);
    EXPECT_EQ(Active("CutsceneCanvas/Subtitles"), on);
    EXPECT_FLOAT_EQ(HudAlpha(), on ? 0.0f : 1.0f);
    return on;
  }

  ScratchDir dir_{"skyhook-intro"};
  Json report_;
};

TEST_F(IntroRun, PlaysWhenTheCityStartsAndEndsByItself) {
  Play("", 50);  // 2.5 s
  EXPECT_TRUE(Running());
  EXPECT_TRUE(Active("CutsceneCanvas/Subtitles/Line0"));
  EXPECT_FALSE(Active("CutsceneCanvas/Subtitles/Line1"));
  EXPECT_TRUE(Active("CutsceneCanvas/SkipPanel"));
  const Json* camera = FindObject(report_, "CutsceneAssets/IntroCamera");
  ASSERT_TRUE(camera);
  EXPECT_GT((*camera)["position"][1].get<float>(), 40.0f) << "high over the city";

  Play("", 150);  // 7.5 s: down among the streets, the last line
  EXPECT_TRUE(Running());
  EXPECT_TRUE(Active("CutsceneCanvas/Subtitles/Line2"));
  EXPECT_LT((*FindObject(report_, "CutsceneAssets/IntroCamera"))["position"][1].get<float>(), 15.0f);

  Play("", 210);  // 10.5 s
  EXPECT_FALSE(Running());
  EXPECT_FALSE(Active("CutsceneCanvas/SkipPanel"));
}

TEST_F(IntroRun, ReturnOrTheSkipButtonEndsItAtOnce) {
  Play("frame 30 key Return press\n", 36);
  EXPECT_FALSE(Running()) << "Return";
  const Json* standing = FindObject(report_, "Hero");
  ASSERT_TRUE(standing);
  const float startZ = (*standing)["position"][2].get<float>();

  // The skip button at the bottom right (150 x 44 px, 24 px in from the right, 22 up).
  Play("frame 30 mouse left down 860 496\n"
       "frame 31 mouse left up\n",
       37);
  EXPECT_FALSE(Running()) << "the skip button";

  // The hero played on under it, where the main camera still shows it.
  Play("frame 30 press Submit\nframe 32 axis Vertical 1\n", 60);
  EXPECT_FALSE(Running());
  const Json* hero = FindObject(report_, "Hero");
  ASSERT_TRUE(hero);
  EXPECT_GT((*hero)["position"][2].get<float>(), startZ + 2) << "walked north once the introduction was skipped";
}

constexpr int kWidth = 960, kHeight = 540;

TEST(IntroScreenshot, TheCityBetweenTheBarsWithASubtitleAndTheSkipButton) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const ScratchDir dir("skyhook-introshot");
  const fs::path shot = dir / "intro.png";
  ASSERT_EQ(RunWindowed({SKYHOOK_BIN, "--scene", "City", "--frames", "50", "--fixed-time", "--data-dir",
                         (dir / "data").string(), "--screenshot", shot.string()}),
            0);
  const Picture pic = ReadPicture(shot);
  ASSERT_EQ(pic.w, kWidth);
  ASSERT_EQ(pic.h, kHeight);
  auto dark = [&](int x, int y) {
    const uint8_t* p = pic.At(x, y);
    return p[0] < 12 && p[1] < 12 && p[2] < 12;
  };
  // The bars: black from edge to edge, 90 px at the top and at the bottom (left of the button).
  int barred = 0, checked = 0;
  for (int x = 4; x < kWidth; x += 16)
    for (int y : {4, 45, 85, 455, 500, 535}) {
      if (x > 760 && y > 440) continue;  // the skip button
      ++checked;
      barred += dark(x, y);
    }
  EXPECT_EQ(barred, checked) << "the bars cover the top and the bottom";
  // Between them the city in daylight, with no HUD over it.
  int lit = 0;
  for (int x = 4; x < kWidth; x += 16)
    for (int y = 100; y < 400; y += 25) lit += !dark(x, y);
  EXPECT_GT(lit, 600 * 0.95) << "the picture between the bars";
  // The subtitle: white letters on the line above the bottom bar, left of the middle too.
  int letters = 0;
  for (int y = 405; y < 445; ++y)
    for (int x = 100; x < 860; ++x) {
      const uint8_t* p = pic.At(x, y);
      letters += p[0] > 235 && p[1] > 235 && p[2] > 235;
    }
  EXPECT_GT(letters, 300) << "a line of subtitles";
  // The skip button: a dark plate with a light caption and its focus rim, at the bottom right.
  int caption = 0;
  for (int y = 480; y < 510; ++y)
    for (int x = 800; x < 920; ++x) caption += pic.At(x, y)[0] > 200;
  EXPECT_GT(caption, 40) << "SKIP on its button";
}

}  // namespace
