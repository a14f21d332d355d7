// The whole game as a new player meets it, in runs of the real program from the first scene of
// the build on one store: the open world with a hero bought in the shop, the first level of the
// level mode, and the launch after, each checked from the report and the stored settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using skyhook_test::FindObject;

class JourneyRun : public ::testing::Test {
 protected:
  // Plays `script` headless from the first scene on this test's store; the report.
  Json Play(const fs::path& script, int frames, std::vector<std::string> extra = {}) {
    const fs::path report = dir_ / "report.json";
    fs::remove(report);
    std::vector<std::string> args = {SKYHOOK_BIN, "--headless", "--data-dir", (dir_ / "data").string(),
                                     "--frames",  std::to_string(frames), "--report", report.string()};
    if (!script.empty()) args.insert(args.end(), {"--script", script.string()});
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(skyhook_test::RunProgram(args), 0);
    return skyhook_test::ReadJson(report);
  }
  static bool Shown(const Json& report, const std::string& path) {
    const Json* o = FindObject(report, path);
    return o && o->value("activeInHierarchy", false);
  }
  static std::string TextOf(const Json& report, const std::string& path) {
    Json fields = skyhook_test::ComponentFields(report, path, "Text");
    return fields.is_object() ? fields.value("text", "") : "<no " + path + ">";
  }
  static void NoErrors(const Json& report) {
    for (const Json& line : report["log"]) EXPECT_NE(line["level"], "error") << line.dump();
  }
  // Whether the level selection's button `i` shows no lock.
  static bool LevelOpen(const Json& report, int i) {
    return !Shown(report, "Menu/BuyLevel/ButtonPanel/Level" + std::to_string(i) + "Button/Lock");
  }

  skyhook_test::ScratchDir dir_{"skyhook-journey"};
};

TEST_F(JourneyRun, AFreshStorePlaysTheOpenWorldAndTheFirstLevelAndTheNextLaunchKeepsBoth) {
  // The first launch, with coins for a hero: into the City with the hero bought, and back to the
  // main menu through the pause menu.
  const fs::path openWorld = skyhook_test::Fixture("journey_open_world.txt");
  Json city = Play(openWorld, 740, {"--pref", "Coins=3000"});
  ASSERT_EQ(city["scene"]["name"], "City");
  EXPECT_EQ(city["prefs"]["Coins"], 500);
  EXPECT_EQ(city["prefs"]["Character1"], 1);
  EXPECT_EQ(city["prefs"]["SelectedCharacter"], 2);
  EXPECT_TRUE(FindObject(city, "Hero1")) << "the hero bought is the one that plays";
  EXPECT_FALSE(FindObject(city, "Hero"));
  EXPECT_FALSE(FindObject(city, "Hero2"));
  EXPECT_EQ(skyhook_test::ComponentFields(city, "Main Camera", "PlayerCamera")["target"]["ref"], "Hero1");
  EXPECT_EQ(city["audio"]["pause"], false) << "the interstitials on the way left the sound paused";
  EXPECT_EQ(city["timeScale"], 1.0);
  NoErrors(city);

  fs::remove_all(dir_ / "data");
  Json home = Play(openWorld, 800, {"--pref", "Coins=3000"});
  ASSERT_EQ(home["scene"]["name"], "MainMenu");
  EXPECT_EQ(home["timeScale"], 1.0) << "the pause ended with the City";
  EXPECT_TRUE(Shown(home, "Menu/Home"));
  EXPECT_TRUE(Shown(home, "Stand/Characters/Emerald"));
  EXPECT_FALSE(Shown(home, "Stand/Characters/Crimson"));
  EXPECT_EQ(TextOf(home, "Menu/Home/Coins/Value"), "500");
  NoErrors(home);

  // The next launch, into the level mode: the first level played to its complete panel, NEXT,
  // and the level selection with the second level open.
  Json levels = Play(skyhook_test::Fixture("journey_level_mode.txt"), 1150);
  ASSERT_EQ(levels["scene"]["name"], "LevelSelection");
  EXPECT_TRUE(Shown(levels, "Menu/BuyLevel"));
  EXPECT_TRUE(LevelOpen(levels, 0));
  EXPECT_TRUE(LevelOpen(levels, 1));
  EXPECT_FALSE(LevelOpen(levels, 2));
  EXPECT_EQ(levels["prefs"]["unlockLevels"], 1);
  EXPECT_EQ(levels["prefs"]["UnlockedLevel"], 1);
  const int coins = levels["prefs"]["Coins"];
  EXPECT_GE(coins, 600) << "the level pays from 100 coins up";
  EXPECT_LE(coins, 999);
  NoErrors(levels);

  // And the launch after that, up to the main menu: coins, hero and levels kept.
  Json kept = Play(skyhook_test::Fixture("journey_level_mode.txt"), 333);
  ASSERT_EQ(kept["scene"]["name"], "MainMenu");
  EXPECT_EQ(TextOf(kept, "Menu/Home/Coins/Value"), std::to_string(coins));
  EXPECT_TRUE(Shown(kept, "Stand/Characters/Emerald"));
  EXPECT_FALSE(Shown(kept, "Stand/Characters/Crimson"));
  {
    engine::PrefsStore store(dir_ / "data");
    EXPECT_EQ(store.GetInt("Coins", -1), coins);
    EXPECT_EQ(store.GetInt("SelectedCharacter", -1), 2);
    EXPECT_EQ(store.GetInt("Character1", -1), 1);
    EXPECT_EQ(store.GetInt("unlockLevels", -1), 1);
  }
  NoErrors(kept);
}

}  // namespace
