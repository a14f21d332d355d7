// Whole runs of the district in a window (under Xvfb when there is no display): the render
// governor trades picture for time in real-time play, down to its floor and no further, and
// stays off where a run must draw exactly the player's quality.
#include <gtest/gtest.h>

#include "engine/prefs/prefs_store.h"
#include "tests/integration/program.h"

namespace {
using engine::Json;
using namespace skyhook_test;

TEST(RenderRun, TheGovernorRunsOnlyInRealTimePlayAndStopsAtItsFloor) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int frames;
    bool governorSetting;
    Json expected;
  };
  // A thousand frames a second is out of reach, so a running governor steps down every 30
  // frames: the scale to 0.7, then the shadows off, and there it stays. 40 frames would show
  // a running one a step down.
  const Case cases[] = {
      {"real-time play", {}, 200, true, {{"governor", true}, {"renderScale", 0.7f}, {"shadows", 0}}},
      {"a fixed-time run", {"--fixed-time"}, 40, true, {{"governor", false}, {"renderScale", 1.0f}, {"shadows", 2}}},
      {"a screenshot run", {"--screenshot", "shot.png"}, 40, true,
       {{"governor", false}, {"renderScale", 1.0f}, {"shadows", 2}}},
      {"the player switched it off", {}, 40, false, {{"governor", false}, {"renderScale", 1.0f}, {"shadows", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir("skyhook-render-run");
    if (!c.governorSetting) {
      engine::PrefsStore store(dir.path() / "data");
      ASSERT_TRUE(store.settings().SetNumber("video.governor", 0));
    }
    const fs::path report = dir.path() / "report.json";
    std::vector<std::string> args = {SKYHOOK_BIN, "--scene", "Sandbox", "--fps", "1000", "--frames", std::to_string(c.frames),
                                     "--data-dir", (dir.path() / "data").string(), "--report", report.string()};
    for (const std::string& a : c.args) args.push_back(a == "shot.png" ? (dir.path() / a).string() : a);
    ASSERT_EQ(RunWindowed(args), 0);
    EXPECT_EQ(ReadJson(report)["render"], c.expected);
  }
}

}  // namespace
