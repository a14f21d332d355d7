/*
 * Drives two timed pieces of ad logic on a simulated world: a loading pause run as a coroutine,
 * and a countdown that shows itself near its end. The pause tests start the coroutine on an owner
 * component, step the clock to just before and just after a deadline, then read the panel, the
 * destination object and the recorded ad calls. The countdown tests do the same with a text and a
 * shown object. Since steps add up within a test, changing one shifts the later checks.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/ads/loading_ad_pause.h"
#include "game/ads/timer_ads.h"
#include "sdk/ad_screen.h"
#include "tests/game/ads/ads_fixture.h"

namespace game::ads_test {
namespace {
using S = AdSequence;

// A screen that owns a pause, as the menus and the level mode do.
class PauseOwner : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<PauseOwner>&) {}
};

class Pacing : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    static bool registered = false;
    // The flag is static because SetUp runs again for each test while the type registry outlives
    // them, so the type is registered once per process.
    if (!registered) engine::TypeRegistry::Get().Register<PauseOwner>("PacingTestPauseOwner");
    registered = true;
    panel = tw->Create("waitforad");
    panel->SetActive(false);
    destination = tw->Create("Diff");
    destination->SetActive(false);
    owner = tw->Create("Screen")->AddComponent<PauseOwner>();
  }
  // Leaves waitBefore and waitAfter at their defaults, which the tests below rely on being 2 s and
  // 0.5 s. The final step captures the fixture, so the coroutine must not outlive it.
  LoadingAdPause Pause(LoadingAdCall call, bool startGameTime = false) {
    LoadingAdPause p;
    p.startGameTime = startGameTime;
    p.waitPanel = panel;
    p.adCall = call;
    p.finalStep = [this] { destination->SetActive(true); };
    return p;
  }
  engine::GameObject* panel = nullptr;
  engine::GameObject* destination = nullptr;
  PauseOwner* owner = nullptr;
};

TEST_F(Pacing, WithNoAdAnywhereThePanelStaysTwoAndAHalfSecondsThenTheScreenMovesOn) {
  MakeReady(S::Admob, S::Admob, R"({"AdMob": {"interstitial": {"fill": false}}})");
  owner->StartCoroutine(RunLoadingAdPause(Pause(LoadingAdCall::ShowInterstitialAds)));
  EXPECT_TRUE(panel->activeSelf());
  // Marked after the coroutine has started, so calls made while setting up are not counted. The
  // panel is already up here without a step: starting the coroutine runs it to its first wait.
  const size_t from = mark();
  tw->StepSeconds(1.95f);
  EXPECT_EQ(CallsSince(from), std::vector<std::string>{});
  tw->StepSeconds(0.1f);  // 2 s: the ad call, which finds nothing and asks the first network again
  EXPECT_EQ(CallsSince(from), std::vector<std::string>{"AdMob Load interstitial"});
  EXPECT_TRUE(panel->activeSelf());
  tw->StepSeconds(0.4f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(destination->activeSelf());
  tw->StepSeconds(0.1f);  // 2.5 s
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(destination->activeSelf());
}

TEST_F(Pacing, ThePauseDoesNotWaitForTheAdToClose) {
  MakeReady(S::Admob, S::Admob);
  owner->StartCoroutine(RunLoadingAdPause(Pause(LoadingAdCall::ShowApplovinInterstitial)));
  const size_t from = mark();
  tw->StepSeconds(2.05f);
  EXPECT_EQ(CallsSince(from), std::vector<std::string>{"AppLovin Show interstitial"});
  EXPECT_TRUE(audioSilenced());
  tw->StepSeconds(0.5f);
  EXPECT_TRUE(destination->activeSelf());
  EXPECT_TRUE(sdk::AdScreen::Of(tw->world()).showing()) << "the ad is still up";
}

TEST_F(Pacing, WaitsCountGameTimeUnlessThePauseStartsItItself) {
  MakeReady(S::Admob, S::Admob);
  engine::Time::SetTimeScale(0);
  owner->StartCoroutine(RunLoadingAdPause(Pause(LoadingAdCall::ShowApplovinInterstitial)));
  tw->StepSeconds(5);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(destination->activeSelf()) << "stopped game time holds the pause";
  engine::Time::SetTimeScale(1);
  // The 5 s spent at time scale 0 counted for nothing; the waits of 2 s and 0.5 s now fit into
  // 2.55 s.
  tw->StepSeconds(2.55f);
  EXPECT_TRUE(destination->activeSelf());

  // Hidden again so that the second half cannot pass on the first half's result.
  destination->SetActive(false);
  engine::Time::SetTimeScale(0);
  owner->StartCoroutine(RunLoadingAdPause(Pause(LoadingAdCall::ShowInterstitialAds, /*startGameTime=*/true)));
  // Checked before any step: the pause restores the time scale as it starts, otherwise its own
  // first wait would never end.
  EXPECT_EQ(engine::Time::timeScale(), 1);
  tw->StepSeconds(2.55f);
  EXPECT_TRUE(destination->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(Pacing, APauseEndsWithItsOwnerAndSkipsTheAdWithoutTheComponent) {
  // No ad component at all: the sequence runs through anyway.
  owner->StartCoroutine(RunLoadingAdPause(Pause(LoadingAdCall::ShowInterstitialAds)));
  tw->StepSeconds(2.55f);
  EXPECT_TRUE(destination->activeSelf());
  EXPECT_FALSE(panel->activeSelf());

  destination->SetActive(false);
  owner->StartCoroutine(RunLoadingAdPause(Pause(LoadingAdCall::ShowInterstitialAds)));
  // 1 s falls inside the first wait of 2 s, so the owner dies before the ad call. The 3 s after it
  // would have covered the rest of the sequence.
  tw->StepSeconds(1);
  engine::Destroy(owner->gameObject());
  tw->StepSeconds(3);
  EXPECT_FALSE(destination->activeSelf());
  EXPECT_TRUE(panel->activeSelf()) << "the later steps never run";
}

// The table's shapes: when the ad is asked for and when the final step runs.
TEST_F(Pacing, TheVariantsAskForTheAdAndMoveOnAtTheirTimes) {
  MakeReady(S::Admob, S::Admob);
  struct Case {
    const char* name;
    float waitBefore, waitAfter;
    bool panel;
    double adAt, doneAt;  // seconds after the start
  };
  const Case cases[] = {{"loading-ad pause", 2.0f, 0.5f, true, 2.0, 2.5},
                        {"CompleteLoading", 2.5f, 2.0f, true, 2.5, 4.5},
                        {"waitfortheads", 0.5f, 0.0f, false, 0.5, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tw->StepSeconds(3);  // the ad of the last case has closed and a new one has loaded
    destination->SetActive(false);
    // The -1 start values make a callback that never runs fail the time checks below.
    double start = tw->world().time().unscaledTime, adAt = -1, doneAt = -1;
    LoadingAdPause p = Pause(LoadingAdCall::ShowInterstitialAds);
    p.waitBefore = c.waitBefore;
    p.waitAfter = c.waitAfter;
    // Without a panel the sequence must still run, and must leave the fixture's panel hidden.
    if (!c.panel) p.waitPanel = nullptr;
    p.beforeAdCall = [&] { engine::Log("Ad Show"); };
    p.afterAdCall = [&] { adAt = tw->world().time().unscaledTime - start; };
    p.finalStep = [&] { doneAt = tw->world().time().unscaledTime - start; };
    // The callbacks hold references to this iteration's locals, so the coroutine has to finish
    // within the 5 s below; the longest case ends at 4.5 s.
    owner->StartCoroutine(RunLoadingAdPause(p));
    EXPECT_EQ(panel->activeSelf(), c.panel);
    tw->StepSeconds(5);
    EXPECT_NEAR(adAt, c.adAt, 0.051);
    EXPECT_NEAR(doneAt, c.doneAt, 0.051);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(engine::LogSink::Contains("Ad Show"));
    // Emptied so that the next case has to log the message itself.
    engine::LogSink::Clear();
  }
}

// ------------------------------------------------------------------ TimerAds

class Timer : public AdsFixture {
 protected:
  TimerAds* Make(float total) {
    shown = tw->Create("Timer");
    shown->SetActive(false);
    engine::GameObject* go = tw->Create("TimerAds");
    text = go->AddComponent<engine::Text>();
    TimerAds* t = go->AddComponent<TimerAds>();
    t->totaltime = total;
    t->Timer = shown;
    t->timeText = text;
    return t;
  }
  engine::GameObject* shown = nullptr;
  engine::Text* text = nullptr;
};

// At 234.9 s, 5.1 s remain and nothing shows; at 235.1 s, 4.9 s remain, and adding one before
// cutting the fraction gives 00:05. Two seconds later 2.9 s remain, giving 00:03.
TEST_F(Timer, ShowsTheLastFiveSecondsOfTheDefaultCountdownThenRestsTenSeconds) {
  TimerAds* t = Make(240);
  tw->StepSeconds(234.9f);
  EXPECT_FALSE(shown->activeSelf());
  tw->StepSeconds(0.2f);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(text->text, "00:05");
  tw->StepSeconds(2);
  EXPECT_EQ(text->text, "00:03");
  tw->StepSeconds(3);  // run out
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(t->timerIsRunning);
  EXPECT_EQ(t->timeRemaining, 0);
  EXPECT_TRUE(engine::LogSink::Contains("Time has run out!"));
  EXPECT_TRUE(engine::LogSink::Contains("Resetting Time"));
  tw->StepSeconds(9.8f);
  EXPECT_FALSE(t->timerIsRunning);
  tw->StepSeconds(0.3f);
  EXPECT_TRUE(t->timerIsRunning);
  EXPECT_NEAR(t->timeRemaining, 240, 0.3);  // a new countdown has begun
}

// 300 - 235.1 leaves 64.9 s, shown as 01:05. The text appears 235 s after the start here as with a
// total of 240, so the moment follows the time elapsed, not the time left.
TEST_F(Timer, ALongerCountdownShowsItsLastSixtyFiveSeconds) {
  Make(300);
  tw->StepSeconds(234.9f);
  EXPECT_FALSE(shown->activeSelf());
  tw->StepSeconds(0.2f);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_EQ(text->text, "01:05");
}

TEST_F(Timer, StoppedGameTimeHoldsTheCountdownAndTheRest) {
  TimerAds* t = Make(240);
  tw->StepSeconds(1);
  engine::Time::SetTimeScale(0);
  const float left = t->timeRemaining;
  // Longer than the whole 240 s countdown, so counting unscaled time would be noticed.
  tw->StepSeconds(300);
  EXPECT_EQ(t->timeRemaining, left);
  EXPECT_FALSE(shown->activeSelf());
}

TEST(TimerAdsText, FormatsMinutesAndSecondsAfterAddingOne) {
  struct Case {
    float t;
    const char* text;
  };
  // One is added and the fraction dropped: 4.99 becomes 5.99 and reads 00:05, while 599.2 becomes
  // 600.2 and carries into 10:00. A frame that overshoots to -0.04 gives 0.96, hence 00:00 and no
  // negative time.
  const Case cases[] = {{4.99f, "00:05"}, {4.0f, "00:05"}, {0.0f, "00:01"}, {-0.04f, "00:00"}, {64.5f, "01:05"}, {599.2f, "10:00"}};
  for (const Case& c : cases) EXPECT_EQ(TimerAds::FormatTime(c.t), c.text) << c.t;
}

}  // namespace
}  // namespace game::ads_test
