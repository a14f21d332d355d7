// The player's display choices: kept in the settings store across runs, read back sanely from
// whatever the store holds, and turned into the desktop loop's pacing.
#include "engine/app/display_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every test starts on the memory-only store, so the defaults can be checked and no settings on
// disk are touched. A test that needs files opens its own directory.
class DisplaySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogSink::SetEcho(false);
    LogSink::Clear();
    PlayerPrefs::UseMemoryOnly();
  }
  void TearDown() override {
    PlayerPrefs::Close();
    LogSink::SetEcho(true);
  }
};

TEST_F(DisplaySettingsTest, ANewPlayerHasNoWindowSizeAWindowAndVerticalSync) {
  EXPECT_FALSE(DisplaySettings::windowSize());
  EXPECT_FALSE(DisplaySettings::fullscreen());
  EXPECT_EQ(DisplaySettings::fpsCap(), 0);
  // A rate of 0 means no cap, and pacing is then left to vertical sync.
  EXPECT_EQ(DisplaySettings::Pacing(0), (FramePacing{true, 0}));
}

TEST_F(DisplaySettingsTest, ChoicesAreKeptAcrossRuns) {
  std::string pattern = (fs::temp_directory_path() / "skyhook-display-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  PlayerPrefs::Open(dir);
  EXPECT_TRUE(DisplaySettings::SetWindowSize(1100, 620));
  EXPECT_TRUE(DisplaySettings::ToggleFullscreen());
  EXPECT_TRUE(DisplaySettings::SetFpsCap(144));
  // Opening the same directory again stands in for a restart. There is no explicit save call
  // before it, so the setters alone must be enough for the values to survive.
  PlayerPrefs::Open(dir);  // the next run
  EXPECT_EQ(DisplaySettings::windowSize(), (WindowSize{1100, 620}));
  EXPECT_TRUE(DisplaySettings::fullscreen());
  EXPECT_EQ(DisplaySettings::fpsCap(), 144);
  // Checks the raw keys as well as the getters: a renamed key would still pass a round trip but
  // would lose the choices players have already stored.
  EXPECT_EQ(PlayerPrefs::Settings().GetNumber("video.windowWidth", 0), 1100);
  EXPECT_EQ(PlayerPrefs::Settings().GetNumber("video.fullscreen", 0), 1);
  EXPECT_TRUE(DisplaySettings::ToggleFullscreen());
  EXPECT_FALSE(DisplaySettings::fullscreen());
  PlayerPrefs::Close();
  fs::remove_all(dir);
  EXPECT_TRUE(LogSink::Lines().empty());
}

// Whatever the store holds (another version's values, a hand edit), the window gets a size it
// can take and the loop a rate it can keep.
TEST_F(DisplaySettingsTest, StoredValuesAreBroughtIntoRange) {
  struct Case {
    double width, height, cap;
    WindowSize size;
    int expectedCap;
  };
  // Fractions round to the nearest whole number, so 619.6 becomes 620 and 59.5 becomes 60. A cap
  // of -30 becomes 0, no cap, but 0.2 becomes 1, since rounding it to 0 would lift the cap
  // altogether. 1e12 does not fit a 32-bit int, so the limit has to be applied before the value is
  // narrowed.
  const Case cases[] = {
      {1280, 720, 60, {1280, 720}, 60},
      {1100.4, 619.6, 59.5, {1100, 620}, 60},
      {-5, 0, -30, {DisplaySettings::kMinWidth, DisplaySettings::kMinHeight}, 0},
      {1e12, 40000, 1e9, {DisplaySettings::kMaxSide, DisplaySettings::kMaxSide}, DisplaySettings::kMaxFpsCap},
      {100, 100, 0.2, {DisplaySettings::kMinWidth, DisplaySettings::kMinHeight}, 1},
  };
  SettingsStore& s = PlayerPrefs::Settings();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.cap));
    // Writes straight to the store, because the setters would bring the values into range first
    // and leave the getters untested.
    s.SetNumber("video.windowWidth", c.width);
    s.SetNumber("video.windowHeight", c.height);
    s.SetNumber("video.fpsCap", c.cap);
    EXPECT_EQ(DisplaySettings::windowSize(), c.size);
    EXPECT_EQ(DisplaySettings::fpsCap(), c.expectedCap);
  }
  // Half a size, or a text where a number belongs, is no size at all.
  s.Remove("video.windowHeight");
  // The width from the last row is still stored, so only the missing height makes the size absent.
  EXPECT_FALSE(DisplaySettings::windowSize());
  s.SetText("video.windowHeight", "720");
  EXPECT_FALSE(DisplaySettings::windowSize());
  // Text is not interpreted, so "yes" leaves fullscreen at its default of false.
  s.SetText("video.fullscreen", "yes");
  EXPECT_FALSE(DisplaySettings::fullscreen());
}

// The setters limit values on the way in, which is why most checks here read the store directly
// and not through the getters, which limit them too.
TEST_F(DisplaySettingsTest, SettersStoreWhatTheWindowCanTake) {
  DisplaySettings::SetWindowSize(10, 50000);
  EXPECT_EQ(PlayerPrefs::Settings().GetNumber("video.windowWidth", 0), DisplaySettings::kMinWidth);
  EXPECT_EQ(PlayerPrefs::Settings().GetNumber("video.windowHeight", 0), DisplaySettings::kMaxSide);
  DisplaySettings::SetFpsCap(-1);
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(PlayerPrefs::Settings().GetNumber("video.fpsCap", -1), 0);
  DisplaySettings::SetFpsCap(5000);
  EXPECT_EQ(DisplaySettings::fpsCap(), DisplaySettings::kMaxFpsCap);
}

TEST_F(DisplaySettingsTest, TheCommandLineRateWinsThenTheCapThenVerticalSync) {
  struct Case {
    int commandLine;
    int cap;
    FramePacing pacing;
  };
  // A command line rate above zero wins, so 30 beats a cap of 144. At 0 or -1 the cap decides, and
  // with no cap either, vertical sync does. Whenever a rate is chosen, vertical sync is off.
  const Case cases[] = {
      {0, 0, {true, 0}},      // the desktop default
      {0, 144, {false, 144}},  // the player's cap
      {30, 144, {false, 30}},  // --fps 30
      {30, 0, {false, 30}},
      {-1, 75, {false, 75}},  // no --fps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("--fps " + std::to_string(c.commandLine) + ", cap " + std::to_string(c.cap));
    // Set for every row, including 0, so that the cap of the previous row does not carry over.
    DisplaySettings::SetFpsCap(c.cap);
    EXPECT_EQ(DisplaySettings::Pacing(c.commandLine), c.pacing);
  }
}

TEST_F(DisplaySettingsTest, TheVersionMovesWithEveryChoice) {
  uint64_t seen = DisplaySettings::version();
  // The plus signs turn the lambdas into plain function pointers. Each lambda has its own type,
  // and the braced list needs a single one.
  for (auto change : {+[] { DisplaySettings::SetWindowSize(1000, 600); }, +[] { DisplaySettings::ToggleFullscreen(); },
                      +[] { DisplaySettings::SetFpsCap(90); }}) {
    change();
    EXPECT_NE(DisplaySettings::version(), seen);
    // Each change is compared with the version just before it, so a setter that leaves the version
    // alone is caught even after others have moved it.
    seen = DisplaySettings::version();
  }
}

}  // namespace
}  // namespace engine
