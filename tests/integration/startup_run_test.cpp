// Whole runs of the real program from a fresh store: the consent gate, the splash and the title
// screen on the way to the main menu, with and without a network, and the next launch.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;

class StartupRun : public ::testing::Test {
 protected:
  // Plays from the first scene of the build, tracing every `every` frames; the trace's lines.
  std::vector<Json> Play(const std::string& script, int frames, std::vector<std::string> extra = {}, int every = 5) {
    const fs::path file = dir_ / "script.txt";
    std::ofstream(file) << script;
    const fs::path trace = dir_ / "trace.jsonl";
    std::vector<std::string> args = {SKYHOOK_BIN,  "--headless", "--data-dir",  (dir_ / "data").string(),
                                     "--script",   file.string(), "--frames",   std::to_string(frames),
                                     "--trace",    trace.string(), "--trace-every", std::to_string(every)};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(skyhook_test::RunProgram(args), 0);
    std::vector<Json> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
  }
  // The scenes the run went through, in order.
  static std::vector<std::string> Scenes(const std::vector<Json>& trace) {
    std::vector<std::string> scenes;
    for (const Json& t : trace) {
      const std::string name = t["scene"]["name"];
      if (scenes.empty() || scenes.back() != name) scenes.push_back(name);
    }
    return scenes;
  }
  static bool Shown(const Json& t, const std::string& path) {
    const Json* o = skyhook_test::FindObject(t, path);
    return o && o->value("activeInHierarchy", false);
  }
  static std::string TextOf(const Json& t, const std::string& path) {
    if (const Json* o = skyhook_test::FindObject(t, path))
      for (const Json& c : (*o)["components"])
        if (c["type"] == "Text") return c["fields"]["text"];
    return "";
  }
  static void NoErrors(const std::vector<Json>& trace) {
    for (const Json& line : trace.back()["log"]) EXPECT_NE(line["level"], "error") << line.dump();
  }

  skyhook_test::ScratchDir dir_{"skyhook-startup"};
};

TEST_F(StartupRun, AFreshStoreGoesThroughTheConsentFormTheSplashAndTheTitleToTheMainMenu) {
  // The stand-in's default: consent is required, the form loads, the player consents after 2 s.
  const std::vector<Json> trace = Play("at 19 key Return press\n", 420);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(Scenes(trace), (std::vector<std::string>{"Consent", "Loading_Splash", "Shell", "MainMenu"}));
  std::vector<std::string> counted;  // the splash's own count, in the order it showed
  for (const Json& t : trace) {
    if (t["scene"]["name"] != "Loading_Splash") continue;
    const std::string shown = TextOf(t, "Canvas/Percent");
    if (counted.empty() || counted.back() != shown) counted.push_back(shown);
    EXPECT_FALSE(Shown(t, "Canvas/LocalConsent"));
  }
  ASSERT_GE(counted.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(counted.begin(), counted.begin() + 3), (std::vector<std::string>{"0%", "20%", "40%"}));
  for (const Json& t : trace) EXPECT_FALSE(Shown(t, "Canvas/LocalConsent")) << "the form decided";
  EXPECT_EQ(trace.back()["prefs"].count("Consent"), 0u) << "only the game's own panel stores Consent";
  EXPECT_DOUBLE_EQ(engine::PrefsStore(dir_ / "data").settings().GetNumber("sdk.consent.status", -1), 3)
      << "the package keeps the consent it was given";
  NoErrors(trace);

  // The next launch: consent obtained, straight on to the splash.
  const std::vector<Json> next = Play("", 10, {}, 1);
  ASSERT_EQ(next.size(), 10u);
  EXPECT_EQ(next[4]["scene"]["name"], "Loading_Splash") << "loaded within the first frames";
}

TEST_F(StartupRun, WithoutANetworkTheGamesPanelDecidesAndTheNextLaunchAcceptsByItself) {
  // The panel is up after 0.1 s with the alert over it; Return on ACCEPT, later PLAY.
  const std::vector<Json> first = Play("frame 10 key Return press\nat 18 key Return press\n", 400, {"--network", "0"});
  ASSERT_GE(first.size(), 2u);
  EXPECT_TRUE(Shown(first[0], "Canvas/LocalConsent")) << "frame 5";
  EXPECT_TRUE(Shown(first[0], "AlertCanvas/NoInternet"));
  EXPECT_EQ(Scenes(first), (std::vector<std::string>{"Consent", "Loading_Splash", "Shell", "MainMenu"}));
  EXPECT_EQ(first.back()["prefs"]["Consent"], 1);
  EXPECT_EQ(first.back()["network"], 0);
  NoErrors(first);

  const std::vector<Json> second = Play("", 20, {"--network", "0"}, 1);
  for (const Json& t : second) EXPECT_FALSE(Shown(t, "Canvas/LocalConsent")) << "frame " << t["frames"];
  EXPECT_EQ(second.back()["scene"]["name"], "Loading_Splash");
}

// tools/run's demo without a display: the way in from the first scene, then the City's own demo
// from the frame the City begins. That frame is written into tools/lib/game-demo.sh; when the
// way in takes longer or shorter, this says so.
TEST_F(StartupRun, TheWholeGamesDemoReachesTheCityInTheFrameItsDemoStartsThere) {
  const fs::path root = fs::path(SKYHOOK_TEST_FIXTURES).parent_path().parent_path();
  const fs::path demo = dir_ / "game_demo.txt";
  ASSERT_EQ(skyhook_test::RunProgram({"/bin/bash", (root / "tools/lib/game-demo.sh").string(), demo.string()}), 0);
  auto sceneAfter = [&](int frames) {
    const fs::path report = dir_ / "report.json";
    fs::remove_all(dir_ / "data");
    EXPECT_EQ(skyhook_test::RunProgram({SKYHOOK_BIN, "--headless", "--data-dir", (dir_ / "data").string(), "--script",
                                        demo.string(), "--frames", std::to_string(frames), "--report",
                                        report.string()}),
              0);
    return skyhook_test::ReadJson(report)["scene"]["name"].get<std::string>();
  };
  EXPECT_EQ(sceneAfter(652), "Loading 1");
  EXPECT_EQ(sceneAfter(653), "City") << "the City's own demo starts in frame 654";
}

// The title screen's SHARE and PRIVACY, tapped: the share sheet's request and the address the
// run handed over, in the report.
TEST_F(StartupRun, TheTitleScreensShareAndPrivacyButtonsReachTheShareSheetAndTheBrowser) {
  const std::vector<Json> trace = Play("frame 5 touch 0 down 80 34\nframe 6 touch 0 up\n"
                                       "frame 9 touch 0 down 220 34\nframe 10 touch 0 up\n",
                                       15, {"--scene", "Shell"}, 15);
  ASSERT_EQ(trace.size(), 1u);
  const Json& r = trace.back();
  ASSERT_EQ(r["shareRequests"].size(), 1u);
  const Json& share = r["shareRequests"][0];
  EXPECT_EQ(share["title"], "Share");
  EXPECT_EQ(share["type"], "text/plain");
  const std::string text = share["text"];
  EXPECT_EQ(text, "Check out Skyhook City? \nhttps://play.google.com/store/apps/details?id=com.skyhookcity.game");
  ASSERT_EQ(r["openedURLs"].size(), 1u);
  EXPECT_EQ(r["openedURLs"][0]["url"], "https://skyhookcity.example/privacy");
  EXPECT_EQ(r["openedURLs"][0]["handedOver"], true);
  EXPECT_EQ(r["scene"]["name"], "Shell");
  NoErrors(trace);
}

// The build holds every start-up screen in the scene the others lead to, and the timed switch in
// none: at index 2 it would load its own scene again every 5 s.
TEST(StartupBuild, EachStartUpScreenIsInItsSceneAndTheTimedSwitchInNone) {
  const Json build = skyhook_test::ReadJson(skyhook_test::ContentFile("build.json"));
  std::vector<std::string> names;
  std::map<std::string, std::set<std::string>> types;  // scene: the component types it holds
  std::function<void(const Json&, std::set<std::string>&)> collect = [&](const Json& o, std::set<std::string>& out) {
    for (const Json& c : o.value("components", Json::array())) out.insert(c.value("type", ""));
    for (const Json& child : o.value("children", Json::array())) collect(child, out);
  };
  for (const Json& s : build["scenes"]) {
    const std::string name = s["name"];
    names.push_back(name);
    const Json scene = skyhook_test::ReadJson(skyhook_test::ContentFile(s["path"]));
    for (const Json& o : scene["objects"]) collect(o, types[name]);
  }
  ASSERT_GE(names.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 10),
            (std::vector<std::string>{"Consent", "MainMenu", "Shell", "Loading 1", "LevelSelection", "City", "Loading",
                                      "LevelMode", "Loading_Splash", "ModeSelection"}));
  EXPECT_TRUE(types["Consent"].count("CMP") && types["Consent"].count("internetChecker") &&
              types["Consent"].count("MyAdsManager"));
  EXPECT_TRUE(types["Loading_Splash"].count("Splash"));
  EXPECT_TRUE(types["Loading 1"].count("loading1"));
  EXPECT_TRUE(types["Loading"].count("Loading"));
  for (const auto& [scene, held] : types) {
    EXPECT_FALSE(held.count("switchScreen")) << scene;
    if (scene == "Consent" || scene.rfind("Loading", 0) == 0)
      EXPECT_TRUE(held.count("GameManager") && held.count("PlayerPrefsManager")) << scene;
  }
}

}  // namespace
