// The level mode as the player sees it: the LevelMode scene in a real window (under Xvfb without
// a display), the first level's marker glowing up the pavement where the run's report puts it,
// with its objective line at the top, and later the complete panel over the street.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/integration/program.h"
#include "tests/integration/screen_view.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

class LevelModeScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  }
  void Shoot(int frames, Picture& pic, Json& report) {
    const fs::path shot = dir_ / "shot.png", rep = dir_ / "report.json";
    fs::remove_all(dir_ / "data");
    fs::remove(shot);
    fs::remove(rep);
    const int status = RunWindowed({SKYHOOK_BIN, "--scene", "LevelMode", "--frames", std::to_string(frames),
                                    "--fixed-time", "--seed", "5", "--data-dir", (dir_ / "data").string(),
                                    "--script", Fixture("level_mode_run.txt").string(), "--screenshot",
                                    shot.string(), "--report", rep.string()});
    ASSERT_EQ(status, 0);
    pic = ReadPicture(shot);
    ASSERT_EQ(pic.w, kScreenWidth);
    ASSERT_EQ(pic.h, kScreenHeight);
    report = ReadJson(rep);
  }
  ScratchDir dir_{"skyhook-level-mode-shot"};
};

// The markers' unlit gold, and the gold of the objective line.
bool Gold(const uint8_t* p) { return p[0] > 215 && p[1] > 150 && p[1] < 225 && p[2] < 110; }
// The primary button's orange (NEXT) and the panels' dark navy card.
bool Orange(const uint8_t* p) { return p[0] > 160 && p[1] > 90 && p[1] < 150 && p[2] < 60; }
bool Card(const uint8_t* p) { return p[0] < 30 && p[1] < 35 && p[2] > 20 && p[2] < 55; }

TEST_F(LevelModeScreenshot, TheMarkerGlowsUpThePavementAndTheCompletePanelFollows) {
  Picture pic;
  Json report;
  Shoot(60, pic, report);
  const Json* camera = FindObject(report, "Main Camera");
  const Json* beam = FindObject(report, "Levels/Level1_Run/Marker/Beam");
  ASSERT_TRUE(camera && beam);
  ASSERT_TRUE((*beam)["activeInHierarchy"].get<bool>());
  View view(*camera);
  // Along the beam, 1.5 m below and above its middle.
  const V3 foot = ToV3((*beam)["position"]) - V3{0, 1.5, 0}, top = ToV3((*beam)["position"]) - V3{0, -1.5, 0};
  double x0, y0, x1, y1;
  ASSERT_TRUE(view.Project(foot, x0, y0) && view.Project(top, x1, y1));
  EXPECT_GE(Matches(pic, x0, y0, x1, y1, 20, Gold), 14)
      << "the beam from (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
  // The objective line, centred near the top.
  EXPECT_GE(Around(pic, kScreenWidth / 2.0, 86, 160, Gold), 150) << "the objective line";
  EXPECT_LT(Around(pic, kScreenWidth / 2.0, 250, 12, Orange), 20) << "no panel yet";

  Shoot(240, pic, report);
  ASSERT_TRUE((*FindObject(report, "LevelModeUI/CompletePanel"))["activeInHierarchy"].get<bool>());
  EXPECT_GE(Around(pic, kScreenWidth / 2.0, 250, 12, Orange), 200) << "NEXT, in the middle";
  EXPECT_GE(Around(pic, kScreenWidth / 2.0 - 180, 270, 8, Card), 150) << "the card round it";
}

}  // namespace
