// Whole runs in a window (under Xvfb when there is no display): the player's window size and
// full-screen choice, left by an earlier run, hold through PLAY and the sandbox's game manager
// asking for its 960 x 540 full screen; a new player's window is the size the game asks for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  }

  // What an earlier run left in the store.
  void Remember(const std::string& key, double value) {
    engine::PrefsStore store(dir_ / "data");
    ASSERT_TRUE(store.settings().SetNumber(key, value));
  }

  // From the start screen: a tap on PLAY at (x, y) in window pixels, then into the sandbox.
  Json PlayFromTheStartScreen(int x, int y, const std::vector<std::string>& extra = {}) {
    const fs::path script = dir_ / "play.txt";
    std::ofstream(script) << "frame 10 touch 0 down " << x << " " << y << "\nframe 11 touch 0 up\n";
    const fs::path report = dir_ / "report.json";
    fs::remove(report);
    std::vector<std::string> args = {SKYHOOK_BIN,     "--fixed-time", "--frames", "40",  "--data-dir",
                                     (dir_ / "data").string(), "--script", script.string(), "--report",
                                     report.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(RunWindowed(args), 0);
    return ReadJson(report);
  }

  engine::SettingsMap StoredSettings() { return engine::PrefsStore(dir_ / "data").settings().All(); }

  ScratchDir dir_{"skyhook-window-run"};
};

TEST_F(WindowRun, ANewPlayersWindowIsTheSizeTheGameAsksFor) {
  const Json r = PlayFromTheStartScreen(480, 280);
  EXPECT_EQ(r["scene"]["name"], "Sandbox");
  EXPECT_EQ(r["window"], (Json{{"width", 960}, {"height", 540}, {"fullScreen", false}}));
  EXPECT_TRUE(StoredSettings().empty()) << "the game's size is not the player's choice";
}

TEST_F(WindowRun, AResizedWindowSurvivesPlay) {
  Remember("video.windowWidth", 1100);
  Remember("video.windowHeight", 620);
  const Json r = PlayFromTheStartScreen(550, 321);  // PLAY, where the larger window shows it
  EXPECT_EQ(r["scene"]["name"], "Sandbox") << "the tap missed PLAY";
  EXPECT_EQ(r["window"], (Json{{"width", 1100}, {"height", 620}, {"fullScreen", false}}));
  EXPECT_EQ(StoredSettings(), (engine::SettingsMap{{"video.windowHeight", 620.0}, {"video.windowWidth", 1100.0}}));
}

TEST_F(WindowRun, FullScreenChosenInAnEarlierRunHolds) {
  Remember("video.windowWidth", 1100);
  Remember("video.windowHeight", 620);
  Remember("video.fullscreen", 1);
  const Json r = PlayFromTheStartScreen(0, 0, {"--scene", "Sandbox"});
  EXPECT_EQ(r["scene"]["name"], "Sandbox");
  EXPECT_EQ(r["window"]["fullScreen"], true);
  EXPECT_GT(r["window"]["width"].get<int>(), 1100) << "the whole screen, not the window size";
  EXPECT_EQ(StoredSettings().at("video.windowWidth"), engine::SettingValue(1100.0));
}

}  // namespace
