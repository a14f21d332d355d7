// Whole runs of the real program played at its menus with the keyboard, as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;

class MenusRun : public ::testing::Test {
 protected:
  // Plays `script` headless from the start screen (or `scene`) and returns the report.
  Json Play(const std::string& script, int frames, const std::string& scene = "Shell", int* status = nullptr) {
    const fs::path file = dir_ / "script.txt";
    std::ofstream(file) << script;
    const fs::path report = dir_ / "report.json";
    fs::remove(report);
    std::vector<std::string> args = {SKYHOOK_BIN, "--headless", "--data-dir", (dir_ / "data").string(),
                                     "--script", file.string(), "--frames", std::to_string(frames),
                                     "--report", report.string()};
    args.insert(args.end(), {"--scene", scene});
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
  // PLAY has the focus; down to QUIT, back up to PLAY, and Return opens the main menu.
  Json r = Play("frame 5 key DownArrow press\n"
                "frame 8 key UpArrow press\n"
                "frame 11 key Return press\n",
                40);
  EXPECT_EQ(r["scene"]["name"], "MainMenu");
  NoErrors(r);
}

TEST_F(MenusRun, TheStartScreensQuitIsReachedFromTheKeyboard) {
  Json r = Play("frame 5 key DownArrow press\n"   // SETTINGS
                "frame 8 key DownArrow press\n"   // QUIT
                "frame 11 key Return press\n",
                40);
  EXPECT_EQ(r["scene"]["name"], "Shell");
  EXPECT_LT(r["frames"].get<int>(), 40) << "the program quit";
  EXPECT_EQ(r["prefs"]["FirstRun"], 0);
  NoErrors(r);
}

// The text a laid-out Text object of the report shows.
std::string TextOf(const Json& report, const std::string& path) {
  const Json* o = skyhook_test::FindObject(report, path);
  if (!o) return "<no " + path + ">";
  for (const Json& c : (*o)["components"])
    if (c["type"] == "Text") return c["fields"]["text"].get<std::string>();
  return "<no text>";
}

TEST_F(MenusRun, EscapePausesTheGameAndEscapeAgainResumesIt) {
  // Paused from frame 5 to frame 25: game time stands still meanwhile.
  Json paused = Play("frame 5 key Escape press\n", 20, "Sandbox");
  EXPECT_EQ(paused["timeScale"], 0.0);
  EXPECT_TRUE(skyhook_test::FindObject(paused, "PauseMenu/Panel")->value("activeInHierarchy", false));
  Json resumed = Play("frame 5 key Escape press\nframe 25 key Escape press\n", 40, "Sandbox");
  EXPECT_EQ(resumed["timeScale"], 1.0);
  EXPECT_FALSE(skyhook_test::FindObject(resumed, "PauseMenu/Panel")->value("activeInHierarchy", true));
  const double played = resumed["time"].get<double>(), wall = resumed["unscaledTime"].get<double>();
  EXPECT_NEAR(wall - played, 20 * 0.05, 0.06) << "game time ran while the menu was open";
  NoErrors(resumed);
  // Touch has no Escape: a tap on the HUD's pause button (top middle) opens the same menu.
  Json tapped = Play("frame 5 touch 0 down 480 32\nframe 6 touch 0 up\n", 10, "Sandbox");
  EXPECT_EQ(tapped["timeScale"], 0.0);
  EXPECT_TRUE(skyhook_test::FindObject(tapped, "PauseMenu/Panel")->value("activeInHierarchy", false));
}

// Fields of a component of the report's object at `path`.
Json FieldsOf(const Json& report, const std::string& path, const std::string& type) {
  if (const Json* o = skyhook_test::FindObject(report, path))
    for (const Json& c : (*o)["components"])
      if (c["type"] == type) return c["fields"];
  return Json::object();
}

TEST_F(MenusRun, APausedGameTakesNoPlayInputAndAPressHeldThroughTheResumeDoesNotAct) {
  // Aimed up at the hall, paused, grapple and jump held in the menu and through the resume.
  const std::string held = "frame 1 axis \"Mouse Y\" 1\n"
                           "frame 9 axis \"Mouse Y\" 0\n"
                           "frame 12 key Escape press\n"
                           "frame 15 hold Fire1\n"
                           "frame 15 hold Jump\n"
                           "frame 20 key Escape press\n";
  auto grappling = [](const Json& r) { return FieldsOf(r, "Hero", "GrappleSystem").value("isGrappling", true); };
  auto heroY = [](const Json& r) { return (*skyhook_test::FindObject(r, "Hero"))["position"][1].get<double>(); };
  Json start = Play("", 12, "Sandbox");
  ASSERT_TRUE(skyhook_test::FindObject(start, "Hero"));
  Json paused = Play(held, 18, "Sandbox");
  EXPECT_EQ(paused["timeScale"], 0.0);
  Json resumed = Play(held, 40, "Sandbox");
  EXPECT_EQ(resumed["timeScale"], 1.0);
  EXPECT_FALSE(grappling(resumed)) << "the grapple held in the menu fired";
  EXPECT_NEAR(heroY(resumed), heroY(start), 0.05) << "the jump held in the menu jumped";
  NoErrors(resumed);
  // Let go and pressed afresh after the resume, each acts.
  const std::string again = held + "frame 40 release Fire1\nframe 40 release Jump\n";
  Json grapple = Play(again + "frame 44 press Fire1\n", 56, "Sandbox");
  EXPECT_TRUE(grappling(grapple)) << "a fresh press after the resume grapples";
  Json jump = Play(again + "frame 44 press Jump\n", 50, "Sandbox");
  EXPECT_GT(heroY(jump), heroY(start) + 0.3) << "a fresh press after the resume jumps";
}

TEST_F(MenusRun, TheHelpKeyShowsThePanelOverAPausedGameAndHidesItAgain) {
  auto shown = [](const Json& r) { return skyhook_test::FindObject(r, "HUD/HelpPanel")->value("activeInHierarchy", false); };
  Json open = Play("frame 5 key F1 press\n", 10, "Sandbox");
  EXPECT_TRUE(shown(open));
  EXPECT_EQ(open["timeScale"], 0.0);
  Json closed = Play("frame 5 key F1 press\nframe 10 key F1 press\n", 15, "Sandbox");
  EXPECT_FALSE(shown(closed)) << "the held play does not keep the help key from the panel";
  EXPECT_EQ(closed["timeScale"], 1.0);
  NoErrors(closed);
}

TEST_F(MenusRun, ASettingChangedInThePauseMenuHoldsInTheNextRun) {
  // Escape, SETTINGS, music volume one step down, back out, and play on.
  Json first = Play("frame 5 key Escape press\n"
                    "frame 8 key DownArrow press\n"
                    "frame 11 key Return press\n"
                    "frame 14 key LeftArrow press\n"
                    "frame 17 key Escape press\n"
                    "frame 20 key Escape press\n",
                    26, "Sandbox");
  EXPECT_EQ(first["timeScale"], 1.0);
  const char* value = "SettingsScreen/Panel/Card/LeftColumn/MusicRow/Value";
  EXPECT_EQ(TextOf(first, value), "95%");
  {
    engine::PrefsStore store(dir_ / "data");
    EXPECT_DOUBLE_EQ(store.settings().GetNumber("audio.musicVolume", -1), 0.95);
  }
  // The next launch, from the start screen: SETTINGS shows it.
  Json second = Play("frame 5 key DownArrow press\nframe 8 key Return press\n", 12);
  EXPECT_TRUE(skyhook_test::FindObject(second, "SettingsScreen/Panel")->value("activeInHierarchy", false));
  EXPECT_EQ(TextOf(second, value), "95%");
  NoErrors(second);
}

TEST_F(MenusRun, ThePauseMenuLeadsToTheMainMenuAndQuitsOnlyOnYes) {
  Json title = Play("frame 5 key Escape press\n"
                    "frame 8 key DownArrow press\n"
                    "frame 11 key DownArrow press\n"
                    "frame 14 key DownArrow press\n"
                    "frame 17 key Return press\n",
                    40, "Sandbox");
  EXPECT_EQ(title["scene"]["name"], "MainMenu");
  EXPECT_EQ(title["timeScale"], 1.0);

  // QUIT asks; NO (the focus) keeps playing; QUIT again, YES quits.
  const std::string toQuit = "key DownArrow press\n";
  Json r = Play("frame 5 key Escape press\n"
                "frame 8 " + toQuit + "frame 11 " + toQuit + "frame 14 " + toQuit + "frame 17 " + toQuit +
                "frame 20 key Return press\n"
                "frame 23 key Return press\n"
                "frame 26 key Return press\n"
                "frame 29 key LeftArrow press\n"
                "frame 32 key Return press\n",
                60, "Sandbox");
  EXPECT_EQ(r["scene"]["name"], "Sandbox");
  EXPECT_EQ(r["frames"].get<int>(), 32) << "quit on YES, in that frame";
  EXPECT_TRUE(r["quitRequested"].get<bool>());
  NoErrors(r);
}

}  // namespace
