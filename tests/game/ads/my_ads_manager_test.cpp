#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/app/application.h"
#include "engine/data/content.h"
#include "engine/data/report.h"
#include "engine/data/scene_builder.h"
#include "sdk/ad_screen.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::ads_test {
namespace {
using S = AdSequence;
using Calls = std::vector<std::string>;

constexpr const char* kAdmobEmpty = R"({"AdMob": {"interstitial": {"fill": false}, "rewarded": {"fill": false}}})";
constexpr const char* kApplovinEmpty = R"({"AppLovin": {"interstitial": {"fill": false}, "rewarded": {"fill": false}}})";
constexpr const char* kBothEmpty =
    R"({"AdMob": {"interstitial": {"fill": false}, "rewarded": {"fill": false}},
        "AppLovin": {"interstitial": {"fill": false}, "rewarded": {"fill": false}}})";

struct DispatchCase {
  S order;
  const char* profile;
  Calls interstitial;  // the stand-in calls ShowInterstitialAds makes
  Calls rewarded;      // the stand-in calls ShowRewardedVideos makes
};

class Dispatch : public AdsFixture, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, EachOrderTriesItsNetworksAndFallsThrough) {
  const DispatchCase& c = GetParam();
  MyAdsManager* m = MakeReady(c.order, c.order, c.profile);
  size_t from = mark();
  m->ShowInterstitialAds();
  EXPECT_EQ(CallsSince(from), c.interstitial);
  const bool shown = !c.interstitial.empty() && c.interstitial[0].find("Show") != std::string::npos;
  EXPECT_EQ(audioSilenced(), shown);
  tw->StepSeconds(3);  // the shown ad closes
  EXPECT_TRUE(audioRestored());

  from = mark();
  m->ShowRewardedVideos();
  EXPECT_EQ(CallsSince(from), c.rewarded);
  tw->StepSeconds(3);
  EXPECT_TRUE(audioRestored());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, Dispatch,
    ::testing::Values(
        DispatchCase{S::Admob, "{}", {"AdMob Show interstitial"}, {"AdMob Show rewarded"}},
        DispatchCase{S::Admob, kAdmobEmpty, {"AdMob Load interstitial"}, {"AdMob Load rewarded"}},
        DispatchCase{S::Applovin, "{}", {"AppLovin Show interstitial"}, {"AppLovin Show rewarded"}},
        DispatchCase{S::Applovin, kApplovinEmpty, {}, {}},
        DispatchCase{S::Admob_Applovin, "{}", {"AdMob Show interstitial"}, {"AdMob Show rewarded"}},
        // The second network shows, and the first is asked for a new ad in the same call.
        DispatchCase{S::Admob_Applovin, kAdmobEmpty, {"AppLovin Show interstitial", "AdMob Load interstitial"},
                     {"AppLovin Show rewarded", "AdMob Load rewarded"}},
        DispatchCase{S::Admob_Applovin, kBothEmpty, {"AdMob Load interstitial"}, {"AdMob Load rewarded"}},
        DispatchCase{S::Applovin_Admob, "{}", {"AppLovin Show interstitial"}, {"AppLovin Show rewarded"}},
        DispatchCase{S::Applovin_Admob, kApplovinEmpty, {"AdMob Show interstitial"}, {"AdMob Show rewarded"}},
        DispatchCase{S::Applovin_Admob, kBothEmpty, {"AdMob Load interstitial"}, {"AdMob Load rewarded"}},
        // No order that names Vantor shows anything, nor does None.
        DispatchCase{S::None, "{}", {}, {}}, DispatchCase{S::Vantor, "{}", {}, {}},
        DispatchCase{S::Admob_Vantor, "{}", {}, {}}, DispatchCase{S::Vantor_Admob, "{}", {}, {}},
        DispatchCase{S::Applovin_Vantor, "{}", {}, {}}, DispatchCase{S::Admob_Applovin_Vantor, "{}", {}, {}},
        DispatchCase{S::Admob_Vantor_Applovin, "{}", {}, {}}, DispatchCase{S::Applovin_Admob_Vantor, "{}", {}, {}}));

TEST_F(AdsFixture, TheDefaultOrdersShowNothingYetReportLoadedAds) {
  engine::GameObject* go = tw->Create("Ads");
  MyAdsManager* m = go->AddComponent<MyAdsManager>();
  EXPECT_EQ(m->interstitialAdSequence, S::Admob_Applovin_Vantor);
  EXPECT_EQ(m->rewardedAdSequence, S::Admob_Applovin_Vantor);
  EXPECT_EQ(m->bannerAdSequence, S::Admob_Applovin_Vantor);
  tw->StepSeconds(3);
  EXPECT_TRUE(m->IsInterstitialAvailable());
  EXPECT_TRUE(m->IsRewardedAvailable());
  const size_t from = mark();
  m->ShowBanner();
  m->ShowInterstitialAds();
  m->ShowRewardedVideos();
  EXPECT_EQ(CallsSince(from), Calls{});
  EXPECT_TRUE(audioRestored());
}

TEST_F(AdsFixture, StartUpChainInitialisesTheSecondNetworkAfterTheFirstAndLoadsBoth) {
  MyAdsManager* m = Make(S::Admob_Applovin, S::Admob_Applovin);
  EXPECT_EQ(m->AdmobBannerId.size(), 0u);
  tw->Step();
  EXPECT_EQ(m->AdmobAppId, "Test App Id");
  EXPECT_EQ(m->AdmobBannerId.size(), 38u) << "the network's published test id";
  EXPECT_EQ(m->InterstitialAdUnitId, "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE");
  tw->StepSeconds(3);
  EXPECT_TRUE(m->isAdmobInitialized);
  EXPECT_TRUE(m->appLovinInitialized);
  EXPECT_TRUE(engine::LogSink::Contains("MAX SDK Initialized"));
  const Calls calls = CallsSince(0);
  const Calls expected{"AdMob Initialize",       "AppLovin SetSdkKey",      "AppLovin SetUserId",
                       "AppLovin InitializeSdk", "AdMob Load interstitial", "AppLovin Load interstitial",
                       "AdMob Load rewarded",    "AppLovin Load rewarded"};
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(m->isAdmobInterstitialAvailable);
  EXPECT_TRUE(m->isAdmobRewardedAvailable);
  EXPECT_TRUE(m->IsApplovinRewardedReady());
}

TEST_F(AdsFixture, AnInterstitialCloseIsAnnouncedAfterPointFourSecondsOfUnscaledTime) {
  MyAdsManager* m = MakeReady(S::Admob, S::Admob);
  long closedFrame = -1, restoredFrame = -1;
  m->onInterstitialAdClosedEvent.Add([&] { closedFrame = tw->world().time().frameCount; });
  tw->world().time().timeScale = 0;  // game time stopped: the wait still counts
  m->ShowInterstitialAds();
  EXPECT_TRUE(audioSilenced());
  for (int i = 0; i < 80 && closedFrame < 0; ++i) {
    tw->Step();
    if (restoredFrame < 0 && audioRestored()) restoredFrame = tw->world().time().frameCount;
  }
  ASSERT_GT(restoredFrame, 0);
  ASSERT_GT(closedFrame, 0);
  EXPECT_EQ(closedFrame - restoredFrame, 8) << "0.4 s at 0.05 s a frame";
  EXPECT_FALSE(m->isAdmobInterstitialAvailable);
  // The replacement is requested after 1 s of game time, which does not pass while stopped.
  const size_t from = mark();
  tw->StepSeconds(2);
  EXPECT_EQ(CallsSince(from), Calls{});
  tw->world().time().timeScale = 1;
  tw->StepSeconds(1.1f);
  EXPECT_EQ(CallsSince(from), (Calls{"AdMob Destroy interstitial", "AdMob Load interstitial"}));
  EXPECT_TRUE(m->isShowingOtherAds);
  tw->StepSeconds(1);
  EXPECT_FALSE(m->isShowingOtherAds) << "SetAppOpenBool 2 s after the close";
}

TEST_F(AdsFixture, ARewardedCallbackRunsOnceAtTheRewardInsteadOfTheEvent) {
  MyAdsManager* m = MakeReady(S::Admob, S::Admob);
  int called = 0, completed = 0, closed = 0;
  m->onRewardedVideoAdCompletedEvent.Add([&] { ++completed; });
  m->onRewardedVideoAdClosedEvent.Add([&] { ++closed; });
  tw->world().time().timeScale = 0;
  m->ShowRewardedVideos([&] { ++called; });
  EXPECT_TRUE(audioSilenced());
  tw->StepSeconds(2.3f);  // the ad pays and closes at 2 s; the notifications wait 0.4 s
  EXPECT_EQ(called, 0);
  tw->StepSeconds(0.2f);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(audioRestored());
  EXPECT_FALSE(m->rewardedAction);
  tw->StepSeconds(3);
  EXPECT_EQ(called, 1);
}

TEST_F(AdsFixture, AStoredCallbackIsCalledByTheNextRewardOfAnyVideo) {
  MyAdsManager* m = Make(S::Admob, S::Admob);
  int called = 0, completed = 0;
  m->onRewardedVideoAdCompletedEvent.Add([&] { ++completed; });
  tw->Step();
  m->ShowRewardedVideos([&] { ++called; });  // nothing is loaded yet: the callback stays
  EXPECT_TRUE(m->rewardedAction);
  tw->StepSeconds(3);
  EXPECT_EQ(called, 0);
  m->ShowRewardedVideos();
  tw->StepSeconds(3.5f);  // paid, closed, and a new ad loaded 1 s after the close
  EXPECT_EQ(called, 1);
  EXPECT_EQ(completed, 0);
  m->ShowRewardedVideos();  // no callback stored any more: the event announces it
  tw->StepSeconds(3);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(AdsFixture, AStoredCallbackWhoseOwnerIsGoneIsDropped) {
  MyAdsManager* m = MakeReady(S::Applovin, S::Applovin);
  engine::GameObject* shop = tw->Create("Shop");
  int called = 0, completed = 0;
  m->onRewardedVideoAdCompletedEvent.Add([&] { ++completed; });
  m->ShowRewardedVideos(AdAction(shop, [&] { ++called; }));
  engine::Destroy(shop);  // the screen that asked goes away while the video plays
  tw->StepSeconds(3);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(m->rewardedAction);
  EXPECT_TRUE(audioRestored());
}

TEST_F(AdsFixture, TheSecondNetworksRewardedVideoPaysAndClosesOnce) {
  MyAdsManager* m = MakeReady(S::Applovin, S::Applovin);
  int completed = 0, closed = 0;
  m->onRewardedVideoAdCompletedEvent.Add([&] { ++completed; });
  const AdEvent::Subscription closing = m->onRewardedVideoAdClosedEvent.Add([&] { ++closed; });
  m->ShowRewardedVideos();
  EXPECT_TRUE(audioSilenced());
  tw->StepSeconds(3.5f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(audioRestored());
  // The unit reloads 1 s after the close and can serve again; a removed subscriber hears nothing.
  EXPECT_TRUE(m->IsApplovinRewardedReady());
  EXPECT_TRUE(m->onRewardedVideoAdClosedEvent.Remove(closing));
  EXPECT_FALSE(m->onRewardedVideoAdClosedEvent.Remove(closing));
  m->ShowRewardedVideos();
  tw->StepSeconds(3);
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdsFixture, ASecondComponentRemovesItselfAndTheFirstStays) {
  MyAdsManager* first = Make(S::Admob, S::Admob);
  engine::GameObject* second = tw->Create("Ads (reloaded)");
  second->AddComponent<MyAdsManager>();
  tw->Step();
  EXPECT_EQ(MyAdsManager::instance.get(), first);
  EXPECT_EQ(MyAdsManager::Instance(), first);
  EXPECT_EQ(engine::FindObjectsOfType<MyAdsManager>().size(), 1u);
  EXPECT_EQ(first->gameObject()->sceneHandle(), tw->world().dontDestroyOnLoadScene());
}

TEST_F(AdsFixture, InstanceFindsTheComponentWhenNoneIsRegistered) {
  EXPECT_EQ(MyAdsManager::Instance(), nullptr);
  MyAdsManager* m = Make(S::Admob, S::Admob);
  MyAdsManager::instance.Reset();
  EXPECT_EQ(MyAdsManager::Instance(), m);
  EXPECT_EQ(MyAdsManager::instance.get(), m);
}

TEST_F(AdsFixture, EventsAddAndRemoveFromManyThreadsWithoutLosingOne) {
  AdEvent event;
  std::vector<std::thread> threads;
  std::atomic<int> raised{0};
  std::vector<AdEvent::Subscription> kept(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) event.Remove(event.Add([] {}));
      kept[t] = event.Add([&] { ++raised; });
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(event.subscriberCount(), 8u);
  event.Raise();
  EXPECT_EQ(raised.load(), 8);
}

}  // namespace
}  // namespace game::ads_test

namespace game::ads_test {
namespace {

// The first scene's ad component stays through scene loads; the copy a reloaded first scene
// brings removes itself, and the one that stayed keeps serving.
TEST_F(AdsFixture, TheComponentSurvivesSceneLoadsAndAReloadedCopyRemovesItself) {
  engine::Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/../../fixtures/ads_content");
  engine::World& w = tw->world();
  w.SetSceneSource(std::make_unique<engine::JsonSceneSource>());
  w.LoadSceneNow(*w.FindBuildEntry("AdShow"));
  tw->StepSeconds(3);
  MyAdsManager* first = MyAdsManager::instance.get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->isAdmobInterstitialAvailable);
  w.RequestSceneLoad(*w.FindBuildEntry("AdShow"), false);
  tw->Step(2);
  EXPECT_EQ(MyAdsManager::instance.get(), first);
  EXPECT_EQ(engine::FindObjectsOfType<MyAdsManager>().size(), 1u);
  EXPECT_TRUE(first->isAdmobInterstitialAvailable) << "its state came along";
  const size_t from = mark();
  first->ShowInterstitialAds();
  EXPECT_EQ(CallsSince(from), Calls{"AdMob Show interstitial"});
  engine::Content::SetRoot("");
}

// The second network's load failures are retried after 2, 4, 8, 16, 32 and then 64 s of game
// time; a success starts the series again.
TEST_F(AdsFixture, TheSecondNetworksLoadFailuresBackOff) {
  MyAdsManager* m = Make(S::Applovin, S::Applovin, R"({"AppLovin": {"interstitial": {"fill": false}}})");
  std::vector<double> loads;  // unscaled times of the interstitial loads
  auto collect = [&] {
    loads.clear();
    for (const sdk::JournalEntry& e : runtime().journal())
      if (e.kind == "call" && e.source == "AppLovin" && e.name == "Load interstitial") loads.push_back(e.time);
  };
  tw->StepSeconds(200);
  collect();
  ASSERT_GE(loads.size(), 8u);
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], expected[i] + 0.05, 0.051) << "retry " << i + 1;
  EXPECT_EQ(m->interstitialRetryAttempt, static_cast<int32_t>(loads.size()));
  // A fill resets the counter; the next failure waits 2 s again.
  runtime().SetProfile(sdk::Profile());
  tw->StepSeconds(65);
  EXPECT_EQ(m->interstitialRetryAttempt, 0);
  EXPECT_TRUE(m->IsInterstitialAvailable());
}

// The first network's banner retries every 0.6 s until its failures pass the id's length, then
// hands the banner to the second network; nothing asks the first one again.
TEST_F(AdsFixture, AFailingBannerRetriesThenFallsBackToTheSecondNetwork) {
  MyAdsManager* m = Make(S::None, S::None, R"({"AdMob": {"banner": {"fill": false}}})", S::Admob_Applovin);
  tw->StepSeconds(40);
  EXPECT_EQ(m->bannerRetryCount, 39) << "one more than the 38 characters of the id";
  EXPECT_EQ(m->bannerAdSequence, S::Applovin);
  EXPECT_TRUE(m->isApplovinBannerLoaded);
  EXPECT_TRUE(m->isBannerShowing);
  EXPECT_TRUE(sdk::applovin::IsBannerShowing(m->BannerAdUnitId));
  const size_t from = mark();
  tw->StepSeconds(5);
  for (const std::string& c : CallsSince(from)) EXPECT_EQ(c.find("AdMob"), std::string::npos) << c;
}

}  // namespace
}  // namespace game::ads_test

namespace game::ads_test {
namespace {

// Two requests in flight (a slow network and a show attempt between): the older result is
// released, the newer one is the ad, and it shows.
TEST_F(AdsFixture, AnOlderLoadResultNeverReplacesTheAdOfANewerRequest) {
  MyAdsManager* m = MakeReady(S::Admob, S::Admob, R"({"AdMob": {"interstitial": {"loadDelay": 0.5}}})");
  ASSERT_TRUE(m->isAdmobInterstitialAvailable);
  m->RequestAdmobInterstitialAd();
  tw->Step(2);
  m->RequestAdmobInterstitialAd();  // the first is still loading
  tw->StepSeconds(1);
  ASSERT_TRUE(m->interstitialAd);
  EXPECT_FALSE(m->interstitialAd->destroyed());
  size_t destroyed = 0;
  for (const std::string& c : CallsSince(0)) destroyed += c == "AdMob Destroy interstitial";
  EXPECT_EQ(destroyed, 2u) << "the one replaced by the first request, and the first request's result";
  const size_t from = mark();
  m->ShowInterstitialAds();
  EXPECT_EQ(CallsSince(from), Calls{"AdMob Show interstitial"});
  tw->StepSeconds(0.1f);
  EXPECT_TRUE(sdk::AdScreen::Of(tw->world()).showing());
}

}  // namespace
}  // namespace game::ads_test

namespace game::ads_test {
namespace {

bool Logged(const std::string& start) {
  for (const std::string& t : engine::LogSink::Texts())
    if (t.rfind(start, 0) == 0) return true;
  return false;
}

// Only the lines marked as always written appear while isDebugLog is off.
TEST_F(AdsFixture, DiagnosticLinesFollowTheDebugSwitch) {
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug log on" : "debug log off");
    tw.reset();  // a new world for each setting, its log captured from the start
    MyAdsManager::instance.Reset();
    tw = std::make_unique<engine::testing::TestWorld>(0.05f);
    engine::LogSink::Clear();
    MyAdsManager* m = Make(S::Admob, S::Admob);
    m->isDebugLog = debug;
    tw->StepSeconds(3);
    m->ShowInterstitialAds();
    tw->StepSeconds(3);
    m->ShowRewardedVideos();
    tw->StepSeconds(3);
    EXPECT_TRUE(Logged("MAX SDK Initialized"));
    EXPECT_TRUE(Logged("Interstitial ad loaded with response : Test adapter"));
    for (const char* line : {"Rewarded ad loaded with response : ", "Interstitial ad full screen content opened.",
                             "Interstitial ad recorded an impression.", "Interstitial ad paid 1000 USD.",
                             "Rewarded ad paid 1000 USD.",
                             "Interstitial ad full screen content closed.", "Rewarded ad granted a reward: 1",
                             "Rewarded ad full screen content closed."})
      EXPECT_EQ(Logged(line), debug) << line;
  }
}

// A loaded ad that fails to show gives the audio back; the first network waits for the next
// show attempt to load again, the second reloads after 1 s.
TEST_F(AdsFixture, AnAdThatFailsToShowRestoresTheAudio) {
  MyAdsManager* m = MakeReady(S::Admob, S::Applovin,
                              R"({"AdMob": {"interstitial": {"showFails": true, "showErrorText": "Display failed."}},
                                  "AppLovin": {"rewarded": {"showFails": true}}})");
  size_t from = mark();
  m->ShowInterstitialAds();
  EXPECT_TRUE(audioSilenced());
  tw->Step();
  EXPECT_TRUE(audioRestored());
  EXPECT_FALSE(m->isAdmobInterstitialAvailable);
  tw->StepSeconds(2.1f);
  EXPECT_FALSE(m->isShowingOtherAds);
  EXPECT_EQ(CallsSince(from), Calls{"AdMob Show interstitial"}) << "no reload";
  EXPECT_FALSE(sdk::AdScreen::Of(tw->world()).showing());

  from = mark();
  m->ShowRewardedVideos();
  EXPECT_TRUE(audioSilenced());
  tw->Step();
  EXPECT_TRUE(audioRestored());
  tw->StepSeconds(1.1f);
  EXPECT_EQ(CallsSince(from), (Calls{"AppLovin Show rewarded", "AppLovin Load rewarded"}));
}

// The app-open ad serves four hours of the device's clock: past them it is not shown, and a new
// load replaces it. Its show does not touch the audio and hides the ad panel.
TEST_F(AdsFixture, TheAppOpenAdExpiresAfterFourHours) {
  MyAdsManager* m = MakeReady(S::Admob, S::Admob, R"({"Clock": {"start": 0, "speed": 3600}})");
  engine::GameObject* panel = tw->Create("AD_Panel");
  m->AD_Panel = panel;
  m->LoadAdmobAppOpenAd();
  tw->Step(3);  // loaded, then shown through the network's executor in the next frame
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(m->isShowingAppOpenAd);
  EXPECT_TRUE(audioRestored()) << "the app-open show does not silence";
  tw->StepSeconds(2.1f);
  EXPECT_FALSE(m->isShowingAppOpenAd);

  // A fresh one, kept 3.9 hours: still good (one hour of the clock per second).
  m->appOpenAd.reset();
  m->LoadAdmobAppOpenAd();
  tw->Step();
  m->isShowingAppOpenAd = true;  // held off while another is up
  tw->Step(2);
  m->isShowingAppOpenAd = false;
  tw->StepSeconds(3.8f);
  size_t from = mark();
  m->ShowAdmobAppOpenAd();
  EXPECT_EQ(CallsSince(from), Calls{"AdMob Show appOpen"});
  tw->StepSeconds(2.2f);

  m->appOpenAd.reset();
  m->LoadAdmobAppOpenAd();
  tw->Step();
  m->isShowingAppOpenAd = true;
  tw->Step(2);
  m->isShowingAppOpenAd = false;
  tw->StepSeconds(4.1f);  // past four hours
  from = mark();
  m->ShowAdmobAppOpenAd();
  EXPECT_EQ(CallsSince(from), Calls{}) << "expired";
  m->LoadAdmobAppOpenAd();
  EXPECT_EQ(CallsSince(from), (Calls{"AdMob Destroy appOpen", "AdMob Load appOpen"}));
}

// The SDK key is an account secret: reports say only whether it is set, copies keep it.
TEST_F(AdsFixture, TheReportHidesTheSdkKeyAndACopyKeepsIt) {
  MyAdsManager* m = Make(S::None, S::None);
  struct Copying : engine::WriteContext {
    engine::Json RefFor(const engine::Object*) override { return nullptr; }
  } copying;
  const engine::TypeInfo& info = *engine::TypeRegistry::Get().Find<MyAdsManager>();
  for (const char* key : {"a1b2c3-account-key", ""}) {
    SCOPED_TRACE(key);
    m->MaxSdkKey = key;
    const engine::Json report = engine::BuildReport(tw->world());
    const engine::Json* fields = nullptr;
    for (const engine::Json& o : report["objects"])
      for (const engine::Json& c : o["components"])
        if (c["type"] == "MyAdsManager") fields = &c["fields"];
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ((*fields)["MaxSdkKey"], *key ? "(set)" : "(unset)");
    EXPECT_EQ((*fields)["BannerAdUnitId"], m->BannerAdUnitId) << "unit ids are not secrets";
    if (*key) EXPECT_EQ(report.dump().find(key), std::string::npos);
    EXPECT_EQ(engine::WriteRecordFields(info, m, copying)["MaxSdkKey"], key);
  }
}

// ------------------------------------------------------------------ banners and the second network's other formats

bool Call(MyAdsManager* m, const char* operation) { return engine::TypeRegistry::Get().Call(*m, operation); }

// A banner on show is a strip marked as a test banner at its position; hiding takes it down.
TEST_F(AdsFixture, ShownBannersAreTestStripsAtTheirPositions) {
  MyAdsManager* m = Make(S::None, S::None, "{}", S::Admob);
  tw->StepSeconds(3);  // the second network's initialisation shows the banner: the first call requests it
  sdk::AdScreen& screen = sdk::AdScreen::Of(tw->world());
  engine::GameObject* strip = screen.strip("AdMob " + m->AdmobBannerId);
  ASSERT_NE(strip, nullptr);
  const auto* rt = strip->transform()->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rt->anchorMin, engine::Vec2(0.5f, 0)) << "the scene's Bottom";
  EXPECT_EQ(rt->sizeDelta, engine::Vec2(320, 50));
  m->HideBanner();
  EXPECT_EQ(screen.strip("AdMob " + m->AdmobBannerId), nullptr);
  m->ShowBanner();
  EXPECT_NE(screen.strip("AdMob " + m->AdmobBannerId), nullptr);

  // The second network's banner, top centre, while no first-network banner is loaded.
  m->DestroyBannerAd();
  m->isAdmobBannerLoaded = false;
  EXPECT_EQ(screen.strip("AdMob " + m->AdmobBannerId), nullptr);
  m->bannerAdSequence = S::Applovin;
  m->ShowBanner();
  tw->Step(2);
  engine::GameObject* max = screen.strip("AppLovin " + m->BannerAdUnitId);
  ASSERT_NE(max, nullptr);
  EXPECT_EQ(max->transform()->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>()->anchorMin,
            engine::Vec2(0.5f, 1));
  m->HideBanner();
  EXPECT_EQ(screen.strip("AppLovin " + m->BannerAdUnitId), nullptr);
}

// The medium rectangle is created hidden at the bottom centre; each toggle shows or hides it.
TEST_F(AdsFixture, TheMediumRectangleTogglesBetweenShownAndHidden) {
  MyAdsManager* m = MakeReady(S::None, S::None);
  m->isDebugLog = true;
  sdk::AdScreen& screen = sdk::AdScreen::Of(tw->world());
  size_t from = mark();
  ASSERT_TRUE(Call(m, "InitializeMRecAds"));
  tw->Step(2);
  EXPECT_EQ(CallsSince(from), Calls{"AppLovin Create mrec"});
  EXPECT_TRUE(Logged("MRec ad loaded"));
  EXPECT_FALSE(m->isMRecShowing);
  EXPECT_EQ(screen.strip("AppLovin " + m->MRecAdUnitId), nullptr);
  ASSERT_TRUE(Call(m, "ToggleMRecVisibility"));
  EXPECT_TRUE(m->isMRecShowing);
  EXPECT_TRUE(sdk::applovin::IsMRecShowing(m->MRecAdUnitId));
  engine::GameObject* strip = screen.strip("AppLovin " + m->MRecAdUnitId);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->transform()->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta,
            engine::Vec2(300, 250));
  Call(m, "ToggleMRecVisibility");
  EXPECT_FALSE(m->isMRecShowing);
  EXPECT_FALSE(sdk::applovin::IsMRecShowing(m->MRecAdUnitId));
  EXPECT_EQ(screen.strip("AppLovin " + m->MRecAdUnitId), nullptr);
}

// The rewarded interstitial leaves the audio alone, pays nothing, announces no close, and loads
// again at once after it is dismissed or fails to display; load failures back off.
TEST_F(AdsFixture, TheRewardedInterstitialReloadsAtOnceAndPaysNothing) {
  MyAdsManager* m = MakeReady(S::None, S::None);
  m->isDebugLog = true;
  int rewards = 0, closes = 0;
  m->onRewardedVideoAdCompletedEvent.Add([&] { ++rewards; });
  m->onRewardedVideoAdClosedEvent.Add([&] { ++closes; });
  m->onInterstitialAdClosedEvent.Add([&] { ++closes; });
  ASSERT_TRUE(Call(m, "InitializeApplovinRewardedInterstitial"));
  tw->Step(2);
  EXPECT_TRUE(Logged("Rewarded interstitial ad loaded"));
  size_t from = mark();
  ASSERT_TRUE(Call(m, "ShowRewardedInterstitialAd"));
  EXPECT_TRUE(audioRestored()) << "not silenced";
  tw->StepSeconds(2.1f);
  EXPECT_EQ(CallsSince(from), (Calls{"AppLovin Show rewardedInterstitial", "AppLovin Load rewardedInterstitial"}));
  for (const char* line : {"Rewarded interstitial ad displayed", "Rewarded interstitial ad received reward",
                           "Rewarded interstitial ad dismissed"})
    EXPECT_TRUE(Logged(line)) << line;
  tw->StepSeconds(1);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 0);

  // A display failure reloads at once; that load fails and backs off 2 s.
  runtime().SetProfile(
      sdk::Profile::Parse(R"({"AppLovin": {"rewardedInterstitial": {"showFails": true, "fill": false}}})"));
  from = mark();
  Call(m, "ShowRewardedInterstitialAd");
  tw->Step(2);
  EXPECT_EQ(CallsSince(from), (Calls{"AppLovin Show rewardedInterstitial", "AppLovin Load rewardedInterstitial"}));
  EXPECT_TRUE(Logged("Rewarded interstitial ad failed to display with error code: "));
  EXPECT_EQ(m->rewardedInterstitialRetryAttempt, 1);
  EXPECT_TRUE(Logged("Rewarded interstitial ad failed to load with error code: NoFill"));
  from = mark();
  tw->StepSeconds(2.1f);
  EXPECT_EQ(CallsSince(from), Calls{"AppLovin Load rewardedInterstitial"}) << "after 2 s";
}

// On the desktop the window getting the focus back brings the app-open ad: loaded, then shown in
// the next frame; a regain while one is on show does nothing more.
TEST_F(AdsFixture, RegainingTheWindowFocusShowsTheAppOpenAd) {
  MyAdsManager* m = MakeReady(S::None, S::None);
  size_t from = mark();
  engine::Application::SetFocused(false);
  tw->Step(2);
  EXPECT_EQ(CallsSince(from), Calls{}) << "losing the focus asks nothing";
  engine::Application::SetFocused(true);
  tw->Step(4);
  EXPECT_EQ(CallsSince(from), (Calls{"AdMob Load appOpen", "AdMob Show appOpen"}));
  EXPECT_TRUE(m->isShowingAppOpenAd);
  from = mark();
  engine::Application::SetFocused(false);
  engine::Application::SetFocused(true);
  tw->Step(3);
  EXPECT_EQ(CallsSince(from), Calls{}) << "the one on show stays";
  tw->StepSeconds(2.5f);
  EXPECT_FALSE(m->isShowingAppOpenAd);
  engine::Application::SetFocused(false);
  engine::Application::SetFocused(true);
  tw->Step(4);
  EXPECT_EQ(CallsSince(from), (Calls{"AdMob Destroy appOpen", "AdMob Load appOpen", "AdMob Show appOpen"}))
      << "the used one is released and a fresh one shown";
}

}  // namespace
}  // namespace game::ads_test
