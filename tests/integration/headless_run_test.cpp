// Runs the real program headless on the shipped content and reads what it leaves behind.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/reflect/type_registry.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;

// The status stays -1 until a run has ended, and the report stays null if no file was left, so
// tests of failing runs look at the status alone.
struct RunResult {
  int status = -1;
  Json report;
};

// Runs within one test share the data directory, so a later Play starts with the settings an
// earlier one stored.
class HeadlessRun : public ::testing::Test {
 protected:
  RunResult Play(std::vector<std::string> args) {
    const char* bin = SKYHOOK_BIN;  // the program under test, from the build
    fs::path report = dir_ / "report.json";
    // Inserted at the front because the program's path has to come first; the test's own arguments
    // follow the common ones.
    args.insert(args.begin(), {bin, "--headless", "--data-dir", (dir_ / "data").string(), "--report", report.string()});
    RunResult run;
    run.status = skyhook_test::RunProgram(args);
    if (fs::exists(report)) run.report = skyhook_test::ReadJson(report);
    return run;
  }

  std::map<std::string, long long> StoredSettings() {
    std::map<std::string, long long> out;
    sqlite3* db = nullptr;
    fs::path file = dir_ / "data" / "prefs.sqlite3";
    // Read-only mode does not create a missing database, so a run that stored nothing fails here
    // instead of yielding an empty map.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr), SQLITE_OK);
    // After a failed prepare the statement is null: the loop is skipped, and finalizing null does
    // nothing.
    while (st && sqlite3_step(st) == SQLITE_ROW)
      out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }

  // Returns the first match in report order, as a pointer into `report`, which must outlive it. It
  // is the whole component, so callers still go through "fields".
  static const Json* FindComponent(const Json& report, const std::string& type) {
    for (const Json& o : report["objects"])
      for (const Json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
  }

  skyhook_test::ScratchDir dir_{"skyhook-run"};
};

TEST_F(HeadlessRun, TheShellSceneStoresTheSoundSwitchAndReportsItsManagers) {
  RunResult run = Play({"--frames", "30", "--seed", "3", "--scene", "Shell"});
  ASSERT_EQ(run.status, 0);
  auto stored = StoredSettings();
  // Indexing the map gives 0 for a key that was never stored, so a missing setting fails against
  // 1.
  EXPECT_EQ(stored["FirstRun"], 1);
  EXPECT_EQ(stored["audio"], 1);

  const Json& r = run.report;
  EXPECT_EQ(r["frames"], 30);
  // 30 frames of 0.05 s each make 1.5 s.
  EXPECT_NEAR(r["time"].get<double>(), 1.5, 1e-6);
  EXPECT_EQ(r["scene"]["name"], "Shell");
  EXPECT_EQ(r["scene"]["buildIndex"], 2);
  EXPECT_EQ(r["prefs"]["audio"], 1);
  const Json* gm = FindComponent(r, "GameManager");
  const Json* ppm = FindComponent(r, "PlayerPrefsManager");
  ASSERT_TRUE(gm && ppm);
  EXPECT_EQ((*gm)["fields"]["forceStopAudio"], false);
  EXPECT_EQ((*gm)["fields"]["loadingScreen"]["ref"], "Canvas/LoadingScreen");
  EXPECT_EQ((*ppm)["fields"]["coinPrefName"], "Coins");
  EXPECT_EQ((*ppm)["fields"]["selectedCharacterString"], "SelectedCharacter");
  for (const Json& line : r["log"]) EXPECT_NE(line["level"], "error") << line.dump();
}

// The start screen: a tap on SOUND turns the sound off and stores it; a tap on PLAY loads the
// main menu (build index 1) through the loading screen.
TEST_F(HeadlessRun, TheStartScreensButtonsSwitchTheSoundAndStartTheGame) {
  const fs::path script = dir_ / "taps.txt";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the program reads it. Each tap is a press on one frame and a release on the next; 30
  // frames leave time for the menu to load.
  std::ofstream(script) << "frame 5 touch 0 down 870 34\n"
                           "frame 6 touch 0 up\n"
                           "frame 10 touch 0 down 480 280\n"
                           "frame 11 touch 0 up\n";
  RunResult run = Play({"--frames", "30", "--script", script.string(), "--scene", "Shell"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.report["scene"]["name"], "MainMenu");
  EXPECT_EQ(run.report["scene"]["buildIndex"], 1);
  // A missing key would read as null, which is not equal to 0, so this proves that the switch was
  // stored and outlived the scene change.
  EXPECT_EQ(run.report["prefs"]["audio"], 0);
  for (const Json& line : run.report["log"]) EXPECT_NE(line["level"], "error") << line.dump();
}

TEST_F(HeadlessRun, SameSeedSameEnd) {
  RunResult a = Play({"--frames", "40", "--seed", "11"});
  RunResult b = Play({"--frames", "40", "--seed", "11"});
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  // Only the objects are compared, not the whole report.
  EXPECT_EQ(a.report["objects"], b.report["objects"]);
}

TEST_F(HeadlessRun, BadArgumentsAndUnknownScenesFailClearly) {
  EXPECT_EQ(Play({"--frames", "many"}).status, 2);
  EXPECT_EQ(Play({"--bogus"}).status, 2);
  // The frame count is valid here, so the run gets past its arguments and fails on the scene:
  // status 1, against 2 for bad arguments.
  EXPECT_EQ(Play({"--frames", "1", "--scene", "Nowhere"}).status, 1);
}

}  // namespace
