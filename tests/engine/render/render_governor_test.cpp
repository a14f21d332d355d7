/*
 * Feeds made-up frame times to a RenderGovernor and checks which render scale and shadow level it
 * settles on, then checks how RenderSystem takes its quality from direct calls and from the stored
 * video settings. The governor tests need no world: Reset gives the player's quality as the
 * ceiling, AddFrame gathers frames, and a choice can change when a window of kWindow frames is
 * full. The RenderSystem tests run headless in a TestWorld, where the governor stays off and the
 * player's quality is what gets applied. Settings are written to the shared PlayerPrefs store and
 * reach the system on the next world step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "engine/prefs/settings_store.h"
#include "engine/render/render_governor.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

constexpr float kTarget = 1.0f / 60.0f;  // 16.7 ms

// A run of `windows` decision windows whose frames take `ms`, every sixth `tailMs` when set.
struct FrameRun {
  float ms;
  int windows;
  // Zero means no tail. A sixth of the frames is too few to move the median, so a tail tests the
  // slow end of the window apart from its middle.
  float tailMs = 0;
};

struct GovernorCase {
  const char* name;
  RenderQuality player;
  // The runs are fed back to back into one governor, so a later run starts from the scale, shadows
  // and calm count the earlier ones left.
  std::vector<FrameRun> history;
  GovernorChoice expected;
};

RenderQuality Player(float scale, int shadows) {
  RenderQuality q;
  q.renderScale = scale;
  q.shadows = shadows;
  return q;
}

TEST(RenderGovernor, FrameHistoriesGiveTheseChoices) {
  // With {25, 4} the scale goes 1.0, 0.9, 0.8, 0.7 in three windows and the fourth takes shadows
  // from 2 to 1. Recovery goes the other way round: after {5, 3} the shadows are back at 2 while
  // the scale is still 0.7. The target is 16.7 ms, and 17 ms passes while 17.8 ms does not, so the
  // slack ends between them. A scale of 0.75 would step to 0.65 and is stopped at 0.7.
  const std::vector<GovernorCase> cases = {
      {"fast frames keep the player's quality", Player(1, 2), {{8, 10}}, {1.0f, 2}},
      {"a frame rate just made keeps the quality", Player(1, 2), {{15, 10}}, {1.0f, 2}},
      {"frames held to the display's rate keep the quality", Player(1, 2), {{17, 10}}, {1.0f, 2}},
      {"a median just over the slack is too slow", Player(1, 2), {{17.8f, 1}}, {0.9f, 2}},
      {"one slow window takes a tenth off the scale", Player(1, 2), {{25, 1}}, {0.9f, 2}},
      {"slow windows lower the scale to 0.7, then the shadows", Player(1, 2), {{25, 4}}, {0.7f, 1}},
      {"ever slower frames never take the scale below 0.7", Player(1, 2), {{60, 20}}, {0.7f, 0}},
      {"a player's lower scale is kept, shadows go", Player(0.5f, 2), {{60, 5}}, {0.5f, 0}},
      {"a scale between tenths steps to the floor", Player(0.75f, 1), {{30, 1}}, {0.7f, 1}},
      {"a median on target with a slow tail is too slow", Player(1, 2), {{14, 1, 34}}, {0.9f, 2}},
      {"room for three windows gives the shadows back first", Player(1, 2), {{25, 4}, {5, 3}}, {0.7f, 2}},
      {"two calm windows are not enough", Player(1, 2), {{25, 1}, {5, 2}}, {0.9f, 2}},
      {"much room climbs back to the player's quality and no higher", Player(0.9f, 1), {{25, 3}, {5, 30}},
       {0.9f, 1}},
      {"a slow window in between starts the calm count again", Player(1, 2), {{25, 1}, {5, 2}, {25, 1}, {5, 2}},
       {0.8f, 2}},
      {"loading stalls are not a frame rate", Player(1, 2), {{400, 10}}, {1.0f, 2}},
  };
  for (const GovernorCase& c : cases) {
    SCOPED_TRACE(c.name);
    RenderGovernor g;
    g.Reset(c.player);
    // Frame times are divided by 1000 because AddFrame takes seconds, like kTarget. The index
    // restarts with each run, so a run with a tail opens with a slow frame.
    for (const FrameRun& r : c.history)
      for (int i = 0; i < r.windows * RenderGovernor::kWindow; ++i)
        g.AddFrame((r.tailMs > 0 && i % 6 == 0 ? r.tailMs : r.ms) / 1000.0f, kTarget);
    EXPECT_FLOAT_EQ(g.choice().renderScale, c.expected.renderScale);
    EXPECT_EQ(g.choice().shadows, c.expected.shadows);
    // The floor is 0.7, or the player's own scale where that is lower, as with 0.5. Unlike the
    // float comparison above, this one allows no rounding error below the floor.
    EXPECT_GE(g.choice().renderScale, std::min(0.7f, c.player.renderScale));
  }
}

TEST(RenderGovernor, DecidesOnlyOnWholeWindows) {
  RenderGovernor g;
  g.Reset(Player(1, 2));
  // At 50 ms, three times the target, the frames are plainly too slow, yet the return value stays
  // false until the window's last frame. That frame then lowers the scale by exactly one step.
  for (int i = 0; i < RenderGovernor::kWindow - 1; ++i) EXPECT_FALSE(g.AddFrame(0.05f, kTarget));
  EXPECT_TRUE(g.AddFrame(0.05f, kTarget));
  EXPECT_FLOAT_EQ(g.choice().renderScale, 0.9f);
}

TEST(RenderGovernor, ResetReturnsToThePlayersQuality) {
  RenderGovernor g;
  g.Reset(Player(1, 2));
  for (int i = 0; i < 10 * RenderGovernor::kWindow; ++i) g.AddFrame(0.05f, kTarget);
  // Without a lowered scale here, the second Reset would have nothing to undo and the check after
  // it would prove little.
  ASSERT_LT(g.choice().renderScale, 1.0f);
  g.Reset(Player(0.8f, 1));
  EXPECT_EQ(g.choice(), (GovernorChoice{0.8f, 1}));
}

TEST(RenderQuality, OutOfRangeValuesAreBroughtIntoRange) {
  RenderQuality q;
  q.shadows = 7;
  q.renderScale = 0.1f;
  q.drawDistance = -5;
  RenderQuality c = q.Clamped();
  EXPECT_EQ(c.shadows, 2);
  EXPECT_FLOAT_EQ(c.renderScale, 0.5f);
  EXPECT_FLOAT_EQ(c.drawDistance, RenderQuality::kMinDrawDistance);
  // NaN compares false with everything, so an ordinary minimum and maximum test lets it through.
  // It has to come out as full scale, not as either end of the range.
  q.renderScale = std::nanf("");
  q.shadows = -1;
  c = q.Clamped();
  EXPECT_FLOAT_EQ(c.renderScale, 1.0f);
  EXPECT_EQ(c.shadows, 0);
}

TEST(RenderSystemQuality, TheGovernorDoesNotRunHeadless) {
  testing::TestWorld tw;
  RegisterRenderTypes();
  RenderSystem& rs = RenderSystem::Of(tw.world());
  RenderQuality q;
  // The player asks for the governor here, so its not running below comes from the headless world
  // and not from this setting.
  q.governor = true;
  q.renderScale = 0.8f;
  q.shadows = 1;
  rs.SetQuality(q);
  EXPECT_FALSE(rs.governorRunning());
  // What is drawn (and what a settings screen shows as the governor's choice) is the player's.
  EXPECT_EQ(rs.governorChoice(), (GovernorChoice{0.8f, 1}));
  EXPECT_EQ(rs.appliedQuality(), q);
  rs.AllowGovernor(false);
  EXPECT_FALSE(rs.governorRunning());
}

TEST(RenderSystemQuality, FollowsTheVideoSettingsWhenTheyChange) {
  testing::TestWorld tw;
  RegisterRenderTypes();
  RenderSystem& rs = RenderSystem::Of(tw.world());
  SettingsStore& settings = PlayerPrefs::Settings();
  // The store is shared by the whole process, so keys left by other tests would hide the defaults
  // checked next. The same keys are removed at the end for the tests that follow.
  for (const char* key : {"video.shadows", "video.renderScale", "video.drawDistance", "video.governor"})
    settings.Remove(key);
  tw.Step();
  EXPECT_EQ(rs.quality(), RenderQuality{}) << "no settings: high shadows, full scale, 400 m, governor on";

  struct Case {
    const char* what;
    double shadows, scale, distance, governor;
    RenderQuality expected;
  };
  const Case cases[] = {
      {"as set", 1, 0.8, 250, 0, {1, 0.8f, 250, false}},
      {"off and the lowest scale", 0, 0.5, 400, 1, {0, 0.5f, 400, true}},
      {"out of range is brought in", 9, 0.1, 1e9, 5, {2, 0.5f, RenderQuality::kMaxDrawDistance, true}},
      {"a level between steps rounds", 1.4, 1.0, 400, 1, {1, 1.0f, 400, true}},
  };
  // All four keys are written for each case, so no value carries over from the case before. The
  // step is what makes the system read them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.SetNumber("video.shadows", c.shadows);
    settings.SetNumber("video.renderScale", c.scale);
    settings.SetNumber("video.drawDistance", c.distance);
    settings.SetNumber("video.governor", c.governor);
    tw.Step();
    EXPECT_EQ(rs.quality(), c.expected);
    EXPECT_EQ(rs.BuildFrame().renderScale, c.expected.renderScale) << "headless, the frame is the player's";
  }

  // A text where a number belongs reads as the default; the other keys keep their values.
  settings.SetText("video.renderScale", "sharp");
  tw.Step();
  EXPECT_FLOAT_EQ(rs.quality().renderScale, 1.0f);
  EXPECT_EQ(rs.quality().shadows, 1);

  // A direct choice holds until the settings move again.
  RenderQuality preview;
  preview.drawDistance = 120;
  rs.SetQuality(preview);
  // Several steps without a settings change show that the system reacts to changes and does not
  // copy the stored values over the preview each frame.
  tw.Step(3);
  EXPECT_FLOAT_EQ(rs.quality().drawDistance, 120);
  settings.SetNumber("video.drawDistance", 300);
  tw.Step();
  EXPECT_FLOAT_EQ(rs.quality().drawDistance, 300);
  for (const char* key : {"video.shadows", "video.renderScale", "video.drawDistance", "video.governor"})
    settings.Remove(key);
}

}  // namespace
}  // namespace engine
