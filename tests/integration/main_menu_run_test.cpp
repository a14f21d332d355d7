// Whole runs of the real program at the menus, played as a player would: buying and choosing a
// hero, which the next launch remembers and the open world plays; the menu's panels, links and
// sharing; a level chosen in the level selection, and the next one open once it is completed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using skyhook_test::FindObject;

class MainMenuRun : public ::testing::Test {
 protected:
  // Plays `script` headless from `scene` on this test's stored settings and returns the report.
  Json Play(const std::string& script, int frames, std::vector<std::string> extra = {},
            const std::string& scene = "MainMenu") {
    const fs::path file = dir_ / "script.txt";
    std::ofstream(file) << script;
    return skyhook_test::PlayHeadless(dir_, scene, file, frames, extra);
  }
  static bool Shown(const Json& report, const std::string& path) {
    const Json* o = FindObject(report, path);
    EXPECT_TRUE(o) << "no " << path;
    return o && o->value("activeInHierarchy", false);
  }
  static std::string TextOf(const Json& report, const std::string& path) {
    Json fields = skyhook_test::ComponentFields(report, path, "Text");
    return fields.is_object() ? fields.value("text", "") : "<no " + path + ">";
  }
  static void NoErrors(const Json& report) {
    for (const Json& line : report["log"]) EXPECT_NE(line["level"], "error") << line.dump();
  }

  skyhook_test::ScratchDir dir_{"skyhook-main-menu"};
};

// Into the shop from the home view: HEROES, the ad pause, SEE HEROES.
const char* kToShop = "frame 3 key DownArrow press\n"
                      "frame 5 key DownArrow press\n"
                      "frame 7 key Return press\n"
                      "frame 70 key Return press\n";

TEST_F(MainMenuRun, AHeroBoughtAndChosenWithTheKeysIsTheOneTheNextLaunchShows) {
  // Onto the second hero, down to BUY, buy, and back home with Escape.
  Json first = Play(std::string(kToShop) + "frame 75 key Return press\n"
                                           "frame 78 key DownArrow press\n"
                                           "frame 81 key Return press\n"
                                           "frame 90 key Escape press\n",
                    100, {"--pref", "Coins=3000"});
  EXPECT_EQ(first["prefs"]["Coins"], 500);
  EXPECT_EQ(first["prefs"]["Character1"], 1);
  EXPECT_EQ(first["prefs"]["SelectedCharacter"], 2);
  EXPECT_TRUE(Shown(first, "Menu/Home"));
  EXPECT_TRUE(Shown(first, "Stand/Characters/Emerald"));
  EXPECT_FALSE(Shown(first, "Stand/Characters/Crimson"));
  EXPECT_EQ(TextOf(first, "Menu/Home/Coins/Value"), "500");
  NoErrors(first);

  Json second = Play("", 5);
  EXPECT_EQ(second["prefs"]["Coins"], 500);
  EXPECT_EQ(second["prefs"]["SelectedCharacter"], 2);
  EXPECT_TRUE(Shown(second, "Stand/Characters/Emerald"));
  EXPECT_FALSE(Shown(second, "Stand/Characters/Crimson"));
  EXPECT_EQ(TextOf(second, "Menu/Home/Coins/Value"), "500");
  NoErrors(second);
}

TEST_F(MainMenuRun, TheOpenWorldIsPlayedWithTheHeroBoughtAndChosenInTheShop) {
  // Buy the second hero as above, back home, OPEN WORLD; in the mode selection PLAY, the ad
  // pause, NORMAL; the loading screen; the City.
  Json r = Play(std::string(kToShop) + "frame 75 key Return press\n"
                                       "frame 78 key DownArrow press\n"
                                       "frame 81 key Return press\n"
                                       "frame 90 key Escape press\n"
                                       "frame 93 key Return press\n"
                                       "frame 98 key Return press\n"
                                       "frame 155 key Return press\n",
                400, {"--pref", "Coins=3000"});
  ASSERT_EQ(r["scene"]["name"], "City");
  EXPECT_EQ(r["prefs"]["SelectedCharacter"], 2);
  // Of the three heroes only the chosen one stays, and the camera follows it.
  EXPECT_TRUE(FindObject(r, "Hero1"));
  EXPECT_FALSE(FindObject(r, "Hero"));
  EXPECT_FALSE(FindObject(r, "Hero2"));
  Json camera = skyhook_test::ComponentFields(r, "Main Camera", "PlayerCamera");
  EXPECT_EQ(camera["target"]["ref"], "Hero1");
  NoErrors(r);
}

TEST_F(MainMenuRun, BuyingWithTooFewCoinsShowsThePanelAndTakesNothing) {
  Json r = Play(std::string(kToShop) + "frame 75 key Return press\n"
                                       "frame 78 key DownArrow press\n"
                                       "frame 81 key Return press\n",
                85, {"--pref", "Coins=2499"});
  EXPECT_EQ(r["prefs"]["Coins"], 2499);
  EXPECT_FALSE(r["prefs"].contains("Character1"));
  EXPECT_TRUE(Shown(r, "Menu/NoCash"));
  EXPECT_FALSE(Shown(r, "Menu/Shop/CharacterList"));
  size_t refusals = 0;
  for (const Json& line : r["log"]) refusals += line["text"] == "Not Enough Money!";
  EXPECT_EQ(refusals, 1u);
}

TEST_F(MainMenuRun, TheMenusPanelsOpenAndCloseWithTheKeysAlone) {
  // Escape on the home view asks to leave; NO (the focus) stays.
  Json asked = Play("frame 3 key Escape press\n", 6);
  EXPECT_TRUE(Shown(asked, "Menu/ExitPanel"));
  Json stayed = Play("frame 3 key Escape press\nframe 6 key Return press\n", 9);
  EXPECT_FALSE(Shown(stayed, "Menu/ExitPanel"));
  EXPECT_FALSE(stayed["quitRequested"].get<bool>());
  // SETTINGS opens the settings screen and Escape closes it again.
  const std::string settings = "frame 3 key DownArrow press\nframe 5 key DownArrow press\n"
                               "frame 7 key DownArrow press\nframe 9 key Return press\n";
  Json open = Play(settings, 12);
  EXPECT_TRUE(Shown(open, "SettingsScreen/Panel"));
  Json closed = Play(settings + "frame 12 key Escape press\n", 15);
  EXPECT_FALSE(Shown(closed, "SettingsScreen/Panel"));
  EXPECT_TRUE(Shown(closed, "Menu/Home"));
  // The shop's back: Escape from the shop comes home and the NEW marker is gone.
  Json home = Play(std::string(kToShop) + "frame 75 key Escape press\n", 78);
  EXPECT_TRUE(Shown(home, "Menu/Home"));
  EXPECT_FALSE(Shown(home, "Menu/Shop"));
  EXPECT_FALSE(Shown(home, "Menu/Home/HeroesButton/NewBadge"));
  // EXIT, YES: the game ends.
  Json quit = Play(settings + "frame 11 key Escape press\n"
                              "frame 13 key DownArrow press\n"  // from SETTINGS on to EXIT
                              "frame 15 key Return press\n"
                              "frame 18 key LeftArrow press\n"
                              "frame 20 key Return press\n",
                   30);
  EXPECT_TRUE(quit["quitRequested"].get<bool>());
  NoErrors(quit);
}

TEST_F(MainMenuRun, TheShopIsReachedByTouchAndMouseAndByThePadAlike) {
  // HEROES, the ad pause, SEE HEROES and on to the next hero: tapped, clicked and tapped; or
  // with the stick and pad A. Pad B then comes home, where the selection is still the first.
  const std::string touch = "frame 3 touch 0 down 190 290\nframe 4 touch 0 up\n"
                            "frame 60 mouse left down 385 355\nframe 61 mouse left up\n"
                            "frame 64 touch 0 down 874 260\nframe 65 touch 0 up\n";
  const std::string pad = "frame 3 axis Vertical -1\nframe 4 axis Vertical 0\n"
                          "frame 6 axis Vertical -1\nframe 7 axis Vertical 0\n"
                          "frame 9 press Submit\nframe 10 release Submit\n"
                          "frame 70 press Submit\nframe 71 release Submit\n"
                          "frame 74 press Submit\nframe 75 release Submit\n";
  for (const std::string& script : {touch, pad}) {
    SCOPED_TRACE(script);
    Json shop = Play(script, 78);
    EXPECT_TRUE(Shown(shop, "Menu/Shop"));
    EXPECT_FALSE(Shown(shop, "Menu/Home"));
    EXPECT_TRUE(Shown(shop, "Stand/Characters/Emerald"));
    EXPECT_TRUE(Shown(shop, "Menu/Shop/CharacterList/BuyButton"));
    Json home = Play(script + "frame 80 press Cancel\nframe 81 release Cancel\n", 83);
    EXPECT_TRUE(Shown(home, "Menu/Home"));
    EXPECT_TRUE(Shown(home, "Stand/Characters/Crimson"));
    EXPECT_EQ(home["prefs"]["SelectedCharacter"], 1);
    NoErrors(home);
  }
}

TEST_F(MainMenuRun, RateUsOpensTheStoreListingAndShareHandsTheSheetTheGamesAddress) {
  Json r = Play("frame 3 touch 0 down 70 500\nframe 4 touch 0 up\n"     // RATE US
                "frame 6 touch 0 down 320 500\nframe 7 touch 0 up\n",  // SHARE
                10);
  ASSERT_EQ(r["openedURLs"].size(), 1u);
  const std::string listing = r["openedURLs"][0]["url"];
  EXPECT_NE(listing.find("/store/apps/details?id="), std::string::npos) << listing;
  ASSERT_EQ(r["shareRequests"].size(), 1u);
  EXPECT_EQ(r["shareRequests"][0]["title"], "Share");
  const std::string text = r["shareRequests"][0]["text"];
  EXPECT_EQ(text.substr(text.size() - listing.size()), listing);
  NoErrors(r);
}

// Whether the level button `i` of a level selection's report takes presses, and its lock is off.
bool LevelOpen(const Json& report, int i) {
  const std::string button = "Menu/BuyLevel/ButtonPanel/Level" + std::to_string(i) + "Button";
  const Json* lock = FindObject(report, button + "/Lock");
  return skyhook_test::ComponentFields(report, button, "Button").value("interactable", false) && lock &&
         !(*lock)["activeInHierarchy"].get<bool>();
}

TEST_F(MainMenuRun, ALevelChosenWithTheKeysIsPlayedAndCompletingItOpensTheNext) {
  // NORMAL (the focus), LEVELS, the ad pause, LEVEL 1: the level mode's loading screen, then
  // the level mode itself.
  const std::string choose = "frame 3 key Return press\nframe 6 key Return press\nframe 60 key Return press\n";
  Json loading = Play(choose, 62, {}, "LevelSelection");
  EXPECT_EQ(loading["scene"]["name"], "Loading");
  EXPECT_EQ(loading["prefs"]["CurrentLevel"], 0);
  EXPECT_EQ(loading["prefs"]["Crime"], 0);
  Json played = Play(choose, 220, {}, "LevelSelection");
  EXPECT_EQ(played["scene"]["name"], "LevelMode");
  NoErrors(played);

  // The first level played to its complete panel, NEXT; back in the level selection after its
  // loading panel, NORMAL and LEVELS: the second level is open, the third is not.
  const fs::path script = dir_ / "complete.txt";
  std::ofstream(script) << std::ifstream(skyhook_test::Fixture("level_mode_run.txt")).rdbuf()
                        << "frame 245 key Return press\nframe 350 key Return press\nframe 353 key Return press\n";
  fs::remove_all(dir_ / "data");
  Json back = skyhook_test::PlayHeadless(dir_, "LevelMode", script, 410);
  ASSERT_EQ(back["scene"]["name"], "LevelSelection");
  EXPECT_EQ(back["prefs"]["unlockLevels"], 1);
  EXPECT_TRUE(Shown(back, "Menu/BuyLevel"));
  EXPECT_TRUE(LevelOpen(back, 0));
  EXPECT_TRUE(LevelOpen(back, 1));
  EXPECT_FALSE(LevelOpen(back, 2));
  NoErrors(back);
}

}  // namespace
