// Whole runs of the real program played at its menus with the keyboard, as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;

class MenusRun : public ::testing::Test {
 protected:
  // Plays `script` headless from the start screen (or `scene`) and returns the report.
  Json Play(const std::string& script, int frames, const std::string& scene = "", int* status = nullptr) {
    const fs::path file = dir_ / "script.txt";
    std::ofstream(file) << script;
    const fs::path report = dir_ / "report.json";
    fs::remove(report);
    std::vector<std::string> args = {SKYHOOK_BIN, "--headless", "--data-dir", (dir_ / "data").string(),
                                     "--script", file.string(), "--frames", std::to_string(frames),
                                     "--report", report.string()};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    const int rc = skyhook_test::RunProgram(args);
    if (status) *status = rc;
    else EXPECT_EQ(rc, 0);
    return skyhook_test::ReadJson(report);
  }
  static void NoErrors(const Json& report) {
    for (const Json& line : report["log"]) EXPECT_NE(line["level"], "error") << line.dump();
  }

  skyhook_test::ScratchDir dir_{"skyhook-menus"};
};

TEST_F(MenusRun, TheStartScreenPlaysWithTheArrowsAndReturn) {
  // PLAY has the focus; down to QUIT, back up to PLAY, and Return starts the game.
  Json r = Play("frame 5 key DownArrow press\n"
                "frame 8 key UpArrow press\n"
                "frame 11 key Return press\n",
                40);
  EXPECT_EQ(r["scene"]["name"], "Sandbox");
  NoErrors(r);
}

TEST_F(MenusRun, TheStartScreensQuitIsReachedFromTheKeyboard) {
  Json r = Play("frame 5 key DownArrow press\n"
                "frame 8 key Return press\n",
                40);
  EXPECT_EQ(r["scene"]["name"], "Shell");
  EXPECT_LT(r["frames"].get<int>(), 40) << "the program quit";
  EXPECT_EQ(r["prefs"]["FirstRun"], 0);
  NoErrors(r);
}

}  // namespace
