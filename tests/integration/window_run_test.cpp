// Whole runs in a window (under Xvfb when there is no display): a window the player resizes and
// full screen from the keyboard hold through PLAY and the main menu's game manager asking for its
// 960 x 540 full screen, and through the next run; a new player's window is the size the game
// asks for.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "engine/render/xvfb.h"
#include "tests/integration/program.h"
#include "tests/integration/x_window.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using namespace skyhook_test;

constexpr const char* kChildFlag = "SKYHOOK_WINDOW_RUN_CHILD";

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

  // From the start screen: a tap on PLAY at (x, y) in window pixels, then into the main menu.
  Json PlayFromTheStartScreen(int x, int y, const std::vector<std::string>& extra = {}) {
    const fs::path script = dir_ / "play.txt";
    std::ofstream(script) << "frame 10 touch 0 down " << x << " " << y << "\nframe 11 touch 0 up\n";
    const fs::path report = dir_ / "report.json";
    fs::remove(report);
    std::vector<std::string> args = {SKYHOOK_BIN,     "--fixed-time", "--frames", "40",  "--data-dir",
                                     (dir_ / "data").string(), "--script", script.string(), "--report",
                                     report.string(), "--scene", "Shell"};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(RunWindowed(args), 0);
    return ReadJson(report);
  }

  // The tests that act on the game's window need it on their own display: without one, the
  // test runs again on a virtual display, and false says this copy has nothing more to do.
  bool OnOneDisplay() {
    if (!engine::NeedsVirtualDisplay(kChildFlag)) return true;
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_EQ(engine::RerunSelfUnderXvfb({"--gtest_filter=WindowRun." + name}, kChildFlag), 0)
        << "the run failed on the virtual display (its output is above)";
    return false;
  }

  // A run from the start screen on this display in real time: once its window shows, the player
  // does `act` to it, and 3 s after the start taps (x, y), PLAY where the window then shows it.
  Json PlayWhileThePlayerActs(int x, int y, const std::function<void(XWindow&)>& act) {
    const fs::path script = dir_ / "play.txt";
    std::ofstream(script) << "at 3 touch 0 down " << x << " " << y << "\nat 3.2 touch 0 up\n";
    const fs::path report = dir_ / "report.json";
    fs::remove(report);
    std::vector<std::string> args = {SKYHOOK_BIN,   "--fps",          "20",         "--frames",
                                     "120",         "--data-dir",     (dir_ / "data").string(),
                                     "--script",    script.string(),  "--report",   report.string(),
                                     "--scene",     "Shell"};
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const pid_t game = fork();
    EXPECT_GE(game, 0);
    if (game < 0) return Json::object();
    if (game == 0) {
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    XWindow window;
    const bool shown = window.WaitFor("Skyhook City", 20000);
    if (shown) act(window);
    else kill(game, SIGTERM);
    int status = 0;
    waitpid(game, &status, 0);
    EXPECT_TRUE(shown) << "the game's window never showed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run failed";
    return ReadJson(report);
  }

  engine::SettingsMap StoredSettings() { return engine::PrefsStore(dir_ / "data").settings().All(); }

  ScratchDir dir_{"skyhook-window-run"};
};

TEST_F(WindowRun, ANewPlayersWindowIsTheSizeTheGameAsksFor) {
  const Json r = PlayFromTheStartScreen(480, 280);
  EXPECT_EQ(r["scene"]["name"], "MainMenu");
  EXPECT_EQ(r["window"], (Json{{"width", 960}, {"height", 540}, {"fullScreen", false}}));
  EXPECT_TRUE(StoredSettings().empty()) << "the game's size is not the player's choice";
}

// The player drags the start screen's window to 1100 x 620 and taps PLAY; the main menu keeps
// the size, and so does the next run.
TEST_F(WindowRun, AResizedWindowSurvivesPlayAndARelaunch) {
  if (!OnOneDisplay()) return;
  const Json r = PlayWhileThePlayerActs(550, 321, [](XWindow& w) { w.Resize(1100, 620); });
  EXPECT_EQ(r["scene"]["name"], "MainMenu") << "the tap missed PLAY";
  EXPECT_EQ(r["window"], (Json{{"width", 1100}, {"height", 620}, {"fullScreen", false}}));
  EXPECT_EQ(StoredSettings(), (engine::SettingsMap{{"video.windowHeight", 620.0}, {"video.windowWidth", 1100.0}}));

  const Json next = PlayFromTheStartScreen(550, 321);  // PLAY, where the larger window shows it
  EXPECT_EQ(next["scene"]["name"], "MainMenu") << "the tap missed PLAY";
  EXPECT_EQ(next["window"], (Json{{"width", 1100}, {"height", 620}, {"fullScreen", false}}));
  EXPECT_EQ(StoredSettings(), (engine::SettingsMap{{"video.windowHeight", 620.0}, {"video.windowWidth", 1100.0}}));
}

// F11 on the start screen, then PLAY: the main menu is full screen, and so is the next run, until
// Alt+Enter there returns it to the window the game asked for.
TEST_F(WindowRun, FullScreenFromTheKeyboardSurvivesPlayAndARelaunch) {
  if (!OnOneDisplay()) return;
  const XWindow screen;
  const int w = screen.screenWidth(), h = screen.screenHeight();
  // PLAY sits in the middle, a little below half the height.
  const Json r = PlayWhileThePlayerActs(w / 2, h * 280 / 540, [](XWindow& w) { w.PressKey("F11"); });
  EXPECT_EQ(r["scene"]["name"], "MainMenu") << "the tap missed PLAY";
  EXPECT_EQ(r["window"], (Json{{"width", w}, {"height", h}, {"fullScreen", true}}));
  EXPECT_EQ(StoredSettings(), (engine::SettingsMap{{"video.fullscreen", 1.0}}));

  const Json next = PlayWhileThePlayerActs(480, 280, [](XWindow& w) { w.PressKey("Return", true); });
  EXPECT_EQ(next["scene"]["name"], "MainMenu") << "the tap missed PLAY";
  EXPECT_EQ(next["window"], (Json{{"width", 960}, {"height", 540}, {"fullScreen", false}}));
  EXPECT_EQ(StoredSettings(), (engine::SettingsMap{{"video.fullscreen", 0.0}}));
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
