// The start-up screens on a build list of the game's shape: the loading screens' timed bar and
// the load's own progress, the scene each one leads to, the timed switch and the connectivity
// alert.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/recording_platform.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/data/content.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "game/ads/my_ads_manager.h"
#include "game/game_types.h"
#include "game/shell/internet_checker.h"
#include "game/shell/loading.h"
#include "game/shell/loading1.h"
#include "game/shell/social_sharing.h"
#include "game/shell/splash.h"
#include "game/shell/switch_screen.h"
#include "sdk/runtime.h"
#include "sdk/share_sheet.h"

namespace game {
namespace {
using namespace engine;
using engine::testing::TestWorld;

// On the loading panel: what the bar and its text show at the moment the panel comes up, and
// the text at the end of each frame's game code while it is up.
struct PanelProbe : Behaviour {
  // The fixture fills both refs after attaching the probe, so the hooks below test them before
  // use; `seen` points into the fixture and is not owned here.
  Ref<Image> bar;
  Ref<Text> text;
  std::string textWhenShown;
  // Below the 0 to 1 range of a real fill, so a panel that never came up cannot pass for one that
  // came up with an empty bar.
  float fillWhenShown = -1;
  std::vector<std::string>* seen = nullptr;
  void OnEnable() override {
    if (text) textWhenShown = text->text;
    if (bar) fillWhenShown = bar->fillAmount();
  }
  void LateUpdate() override {
    if (text && seen) seen->push_back(text->text);
  }
};

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/startup");
    RegisterAllTypes();
    PlayerPrefs::UseMemoryOnly();
    Application::ResetQuit();
    auto platform = std::make_unique<RecordingPlatform>();
    // The raw pointer is taken before std::move hands the platform to Application, since
    // `platform` must not be used afterwards. The fixture only borrows it, to read the opened
    // URLs.
    recorder_ = platform.get();
    Application::SetPlatform(std::move(platform));
    Application::SetInternetReachability(NetworkReachability::ViaLocalArea);
    tw_.world().SetSceneSource(std::make_unique<JsonSceneSource>());
    // The entry is dereferenced unchecked, so the fixture's build list must hold "Consent". It has
    // build index 0, which is what ActiveIndex() returns until some test loads another scene.
    tw_.world().LoadSceneNow(*tw_.world().FindBuildEntry("Consent"));
  }
  void TearDown() override {
    // These settings are reached through static calls and not through tw_, so they would outlive
    // the fixture and leak into the next test if they were not put back here.
    Application::SetPlatform(nullptr);
    Application::SetInternetReachability(NetworkReachability::ViaLocalArea);
    Time::SetTimeScale(1);
    Content::SetRoot("");
  }

  // A loading screen of type T with its bar (empty), its text and its hidden panel.
  template <class T>
  T* MakeLoader() {
    bar_ = tw_.Create("Bar")->AddComponent<Image>();
    bar_->SetFillAmount(0);
    text_ = tw_.Create("Percent")->AddComponent<Text>();
    GameObject* panel = tw_.Create("LoadingScreen");
    // The panel is switched off before the probe is attached, so OnEnable first runs when the
    // loader shows the panel, by which time the probe's refs are set.
    panel->SetActive(false);
    probe_ = panel->AddComponent<PanelProbe>();
    probe_->bar = bar_;
    probe_->text = text_;
    probe_->seen = &seenWhileLoading_;
    T* loader = tw_.Create("Loader")->AddComponent<T>();
    // The fields are filled only after AddComponent has returned, so a test must step the world or
    // call the loader after MakeLoader, never rely on anything done while attaching.
    loader->LoadingScreen = panel;
    loader->slider = bar_;
    loader->loadingText = text_;
    return loader;
  }
  // A Ref tests false once its object is destroyed, so this stays callable after the loading scene
  // has been replaced.
  std::string Shown() const { return text_ ? text_->text : "<gone>"; }
  static int ActiveIndex() { return SceneManager::GetActiveScene().buildIndex; }

  TestWorld tw_;
  RecordingPlatform* recorder_ = nullptr;
  Ref<Image> bar_;
  Ref<Text> text_;
  Ref<PanelProbe> probe_;
  std::vector<std::string> seenWhileLoading_;
};

struct LoaderCase {
  // Used as the suffix of the generated test's name, so it may hold only letters, digits and
  // underscores and must be unique in the list.
  const char* name;
  // Takes the base fixture because LoadingScreens, whose Make instantiations are stored here, is
  // declared only further down.
  TimedSceneLoader* (*make)(Startup&);
  float step;     // seconds per step of the bar
  int nextIndex;  // the build index it leads to
};

class LoadingScreens : public Startup, public ::testing::WithParamInterface<LoaderCase> {
 public:
  template <class T>
  static TimedSceneLoader* Make(Startup& s) {
    // The downcast holds because the argument is the running TEST_P's own object, a
    // LoadingScreens. It is also what gives access: MakeLoader is protected in Startup and can be
    // reached from here only through the derived type.
    return static_cast<LoadingScreens&>(s).MakeLoader<T>();
  }
};

TEST_P(LoadingScreens, CountToSixtyThenShowTheLoadsOwnPercentageAndLeadOnToTheirScene) {
  const LoaderCase& c = GetParam();
  c.make(*this);
  tw_.Step();
  EXPECT_EQ(Shown(), "0%");
  const char* steps[] = {"20%", "40%"};
  for (int i = 0; i < 2; ++i) {
    // Stops a tenth of a second short to prove the text has not moved early, then steps the rest.
    // For Splash that is 4.9 s still showing the old text and 20% at 5 s.
    tw_.StepSeconds(c.step - 0.1f);
    EXPECT_NE(Shown(), steps[i]) << "before step " << i + 1;
    tw_.StepSeconds(0.1f);
    EXPECT_EQ(Shown(), steps[i]) << "step " << i + 1;
    EXPECT_FLOAT_EQ(bar_->fillAmount(), 0.2f * (i + 1));
    EXPECT_FALSE(probe_->gameObject()->activeSelf());
  }
  // The last step is approached the same way, then frame by frame, to stop in the very frame the
  // panel comes up. The loop gives up a second after the due time, at 16 s for Splash (3 × 5 + 1).
  tw_.StepSeconds(c.step - 0.1f);
  EXPECT_EQ(Shown(), "40%");
  while (!probe_->gameObject()->activeSelf() && Time::time() < 3 * c.step + 1) tw_.Step();
  EXPECT_NEAR(Time::time(), 3 * c.step, 0.051);
  // The third step showed 60 %, then the panel came up and the load began in the same frame:
  // its own progress (0 so far) replaced the count.
  EXPECT_EQ(probe_->textWhenShown, "60%");
  EXPECT_NEAR(probe_->fillWhenShown, 0.6f, 1e-6);
  EXPECT_TRUE(probe_->gameObject()->activeSelf());
  EXPECT_EQ(Shown(), "0%");
  EXPECT_EQ(bar_->fillAmount(), 0.0f);
  // One frame for each progress value. The frame in which the panel came up adds nothing to
  // seenWhileLoading_, so the list holds just the entries of these two steps.
  tw_.Step(2);
  // Then progress 0.45 and 0.9 (where a load waits to be activated): 50 % and 100 %.
  EXPECT_EQ(seenWhileLoading_, (std::vector<std::string>{"50%", "100%"}));
  EXPECT_EQ(ActiveIndex(), c.nextIndex);
  EXPECT_FALSE(text_) << "the loading screen went with its scene";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LoadingScreens,
    ::testing::Values(LoaderCase{"Splash", &LoadingScreens::Make<Splash>, 5.0f, 2},
                      LoaderCase{"Loading", &LoadingScreens::Make<Loading>, 2.5f, 7},
                      LoaderCase{"loading1", &LoadingScreens::Make<loading1>, 2.5f, 5}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.name); });

// On the ad object: the frame in which the loading panel came up.
struct FrameOfPanel : Behaviour {
  Ref<GameObject> panel;
  long frame = -1;
  void LateUpdate() override {
    // Only the first sighting is kept. The watcher sits on an object that is active all along, so
    // its LateUpdate already runs in the frame that switches the panel on.
    if (frame < 0 && panel && panel->activeSelf()) frame = Time::frameCount();
  }
};

TEST_F(Startup, LoadingAsksForAnInterstitialInTheFrameItsLoadBegins) {
  sdk::Runtime& runtime = sdk::Runtime::Of(tw_.world());
  MyAdsManager* ads = tw_.Create("Ads")->AddComponent<MyAdsManager>();
  ads->interstitialAdSequence = AdSequence::Admob;
  Loading* loading = MakeLoader<Loading>();
  FrameOfPanel* watch = ads->gameObject()->AddComponent<FrameOfPanel>();
  watch->panel = loading->LoadingScreen;
  long asked = -1;
  // Three steps of 2.5 s bring the panel up at about 7.5 s; the 9 s limit ends the loop if it
  // never does.
  while (watch->frame < 0 && Time::time() < 9) {
    tw_.Step();
    // The journal is read from its start after each step. That is harmless, as `asked` keeps the
    // first match and the entry carries its own frame number.
    for (const sdk::JournalEntry& e : runtime.journal())
      if (asked < 0 && e.kind == "call" && e.source == "AdMob" && e.name == "Show interstitial") asked = e.frame;
  }
  // Must stop the test here: with no panel and no request both values would still be -1, and the
  // comparison below would pass.
  ASSERT_GT(watch->frame, 0) << "the panel came up";
  EXPECT_EQ(asked, watch->frame) << "the interstitial was asked for in the frame the load began";
  tw_.Step(4);
  EXPECT_EQ(ActiveIndex(), 7);
  // `instance` is static and TearDown does not clear it, so it is dropped here before the world
  // that holds the manager goes away.
  MyAdsManager::instance.Reset();
}

TEST_F(Startup, TheCountRoundsHalvesToTheEvenPercent) {
  EXPECT_EQ(NearestPercent(0.2f), 20);
  EXPECT_EQ(NearestPercent(0.6f), 60);
  // 0.125 is exact in binary, so 12.5 is a true half and goes to the even 12, where rounding
  // halves up would give 13. By the same rule 13.5 goes to 14 and 14.5 to 14.
  EXPECT_EQ(NearestPercent(0.125f), 12);
  EXPECT_EQ(NearestPercent(0.135f), 14);
  EXPECT_EQ(NearestPercent(0.145f), 14);
}

TEST_F(Startup, LoadLevelLoadsAtOnceWithoutTheCount) {
  Splash* splash = MakeLoader<Splash>();
  tw_.Step();
  splash->LoadLevel(3);
  EXPECT_TRUE(probe_->gameObject()->activeSelf());
  // The panel is up before any further frame is stepped, and the text is still the starting one,
  // so none of the count's steps were taken.
  EXPECT_EQ(probe_->textWhenShown, "0%");
  tw_.Step(3);
  EXPECT_EQ(ActiveIndex(), 3);
}

TEST_F(Startup, ALoadOfAnIndexOutsideTheBuildListLeavesTheScreenAsItIs) {
  Splash* splash = MakeLoader<Splash>();
  tw_.Step();
  splash->LoadLevel(42);
  // Five frames are more than the three that suffice for a valid index in the test above, so a
  // load that had started would have shown by now.
  tw_.Step(5);
  EXPECT_EQ(ActiveIndex(), 0);
  EXPECT_TRUE(probe_->gameObject()->activeSelf());
}

TEST_F(Startup, TheSplashLinksOpenThePrivacyAndTermsPagesOfTheBuildsSettings) {
  Splash* splash = MakeLoader<Splash>();
  splash->PrivacyPolicy();
  splash->Termsandcondiction();
  EXPECT_EQ(recorder_->openedURLs(),
            (std::vector<std::string>{"https://skyhookcity.example/privacy", "https://skyhookcity.example/terms"}));
}

TEST_F(Startup, TheTimedSwitchLoadsIndexTwoAfterFiveSecondsOfGameTime) {
  tw_.world().LoadSceneNow(*tw_.world().FindBuildEntry("Switch"));  // a scene of its own, in no build of the game
  ASSERT_TRUE(FindObjectOfType<switchScreen>());
  tw_.Step();
  Time::SetTimeScale(0);
  // Twice the switch's delay, so a timer running on unscaled time would have fired.
  tw_.StepSeconds(10);
  EXPECT_EQ(ActiveIndex(), 11) << "paused game time does not count";
  Time::SetTimeScale(1);
  tw_.StepSeconds(4.9f);
  EXPECT_EQ(ActiveIndex(), 11);
  // Brings the running time to 5.05 s, just past the delay, while the 4.9 s before it stayed just
  // short.
  tw_.StepSeconds(0.15f);
  EXPECT_EQ(ActiveIndex(), 2) << "at once: no bar, no frames of progress";
}

TEST_F(Startup, TheConnectivityAlertFollowsTheNetworkWithinAFrame) {
  GameObject* alert = tw_.Create("Alert");
  tw_.Create("Checker")->AddComponent<internetChecker>()->AlertCanvas = alert;
  tw_.Step();
  EXPECT_FALSE(alert->activeSelf());
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  tw_.Step();
  EXPECT_TRUE(alert->activeSelf());
  Application::SetInternetReachability(NetworkReachability::ViaCarrier);
  tw_.Step();
  EXPECT_FALSE(alert->activeSelf()) << "carrier data counts as a connection";
  // The network is cut again so that Quit is called with the alert showing, as a player would
  // reach it.
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  tw_.Step();
  FindObjectOfType<internetChecker>()->Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  Application::ResetQuit();
}

TEST_F(Startup, ShareAappOffersTheRecommendationWithTheStoreAddressUnderShare) {
  sdk::ShareSheet::Clear();
  SocialSharing* sharing = tw_.Create("Sharing")->AddComponent<SocialSharing>();
  sharing->ShareAapp();
  ASSERT_EQ(sdk::ShareSheet::requests().size(), 1u);
  const sdk::ShareRequest& r = sdk::ShareSheet::requests()[0];
  EXPECT_EQ(r.title, "Share");
  EXPECT_EQ(r.type, "text/plain");
  const std::string listing = "https://store.skyhookcity.example/store/apps/details?id=" + Application::identifier();
  EXPECT_EQ(r.text, "Check out " + Application::productName() + "? \n" + listing);
  // The 3 is the length of "id=", so the substring is the tail of the text from there on, and
  // anything appended after the id would shift it.
  EXPECT_EQ(r.text.substr(r.text.size() - Application::identifier().size() - 3), "id=" + Application::identifier())
      << "nothing after the application id";
  sdk::ShareSheet::Clear();
}

TEST_F(Startup, AFailingShareRequestIsLoggedAndReturns) {
  sdk::ShareSheet::Clear();
  sdk::Runtime::Of(tw_.world()).SetProfile(sdk::Profile::Parse(R"({"Share": {"error": "java.lang.SecurityException: denied"}})"));
  SocialSharing* sharing = tw_.Create("Sharing")->AddComponent<SocialSharing>();
  // Cleared after the component is attached, so the single line expected below can only come from
  // the share call.
  LogSink::Clear();
  EXPECT_NO_THROW(sharing->ShareAapp());
  EXPECT_TRUE(sdk::ShareSheet::requests().empty());
  ASSERT_EQ(LogSink::Lines().size(), 1u);
  EXPECT_EQ(LogSink::Lines()[0].level, LogLevel::Error);
  EXPECT_NE(LogSink::Lines()[0].text.find("java.lang.SecurityException: denied"), std::string::npos);
}

TEST_F(Startup, TheStoreButtonsOpenThePrivacyDeveloperAndListingPages) {
  SocialSharing* sharing = tw_.Create("Sharing")->AddComponent<SocialSharing>();
  sharing->PrivacyPolicy();
  sharing->MoreApps();
  sharing->RateUS();
  EXPECT_EQ(recorder_->openedURLs(),
            (std::vector<std::string>{"https://skyhookcity.example/privacy",
                                      "https://store.skyhookcity.example/store/apps/developer?id=SkyhookGames",
                                      "https://store.skyhookcity.example/store/apps/details?id=com.skyhookcity.game"}));
}

TEST_F(Startup, WithoutTheLinksFileNothingOpensAndTheLogSaysWhy) {
  // Replaces the root chosen in SetUp once the scene is already loaded, so only the lookup of the
  // links is affected; TearDown resets it.
  Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/content");
  SocialSharing* sharing = tw_.Create("Sharing")->AddComponent<SocialSharing>();
  LogSink::Clear();
  sharing->RateUS();
  EXPECT_TRUE(recorder_->openedURLs().empty());
  ASSERT_EQ(LogSink::Lines().size(), 1u);
  EXPECT_NE(LogSink::Lines()[0].text.find("links.json"), std::string::npos);
}

}  // namespace
}  // namespace game
