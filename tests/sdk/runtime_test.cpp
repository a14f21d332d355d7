/*
 * Checks how posted callbacks are timed, dropped and journaled, and how a JSON profile turns into
 * settings. The runtime tests build a TestWorld with 0.05-second steps, fetch its Runtime, post
 * callbacks and advance the world by hand, so frame numbers and due times can be worked out
 * exactly. Callbacks are tied to a receiver and run during a later step. The profile tests parse
 * text directly, and one hands the result to a Runtime to drive the device clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/test_world.h"
#include "sdk/profile.h"
#include "sdk/runtime.h"

namespace sdk {
namespace {
using engine::testing::TestWorld;

struct Counter {
  std::vector<long> frames;  // frames in which the callback ran
};

TEST(SdkRuntime, CallbacksArriveInALaterFrameAfterTheirDelayOfUnscaledTime) {
  TestWorld tw(0.05f);
  Runtime& rt = Runtime::Of(tw.world());
  auto receiver = std::make_shared<int>(0);
  std::vector<std::string> order;
  tw.Step();  // frame 1, t = 0.05
  // The lambda reads the frame when it runs, so the text after the @ is the delivery frame, not
  // the posting frame.
  rt.Post(receiver, 0, "Test", "now", [&] { order.push_back("now@" + std::to_string(rt.frame())); });
  rt.Post(receiver, 0.4f, "Test", "later", [&] { order.push_back("later@" + std::to_string(rt.frame())); });
  EXPECT_TRUE(order.empty()) << "never inside the call that posted it";
  tw.world().time().timeScale = 0;  // the delays count unscaled time
  tw.Step();
  ASSERT_EQ(order, std::vector<std::string>{"now@2"});
  // Six steps from frame 2 reach frame 8. The post was made at 0.05, so a 0.4 delay falls due at
  // 0.45, which is frame 9.
  tw.Step(6);  // t = 0.40: 0.35 after the post
  EXPECT_EQ(order.size(), 1u);
  tw.Step();  // t = 0.45: 0.40 after the post
  EXPECT_EQ(order, (std::vector<std::string>{"now@2", "later@9"}));
  EXPECT_EQ(rt.pending(), 0u);
}

TEST(SdkRuntime, CallbacksPostedWhileDeliveringWaitForTheNextFrame) {
  TestWorld tw(0.05f);
  Runtime& rt = Runtime::Of(tw.world());
  auto receiver = std::make_shared<int>(0);
  std::vector<long> frames;
  rt.Post(receiver, 0, "Test", "first", [&] {
    frames.push_back(rt.frame());
    // Posted with zero delay during frame 1's delivery, so it is already due; it must still wait
    // for frame 2, or a callback that reposts itself could keep one frame running forever.
    rt.Post(receiver, 0, "Test", "second", [&] { frames.push_back(rt.frame()); });
  });
  tw.Step();
  EXPECT_EQ(frames, std::vector<long>{1});
  tw.Step();
  EXPECT_EQ(frames, (std::vector<long>{1, 2}));
}

TEST(SdkRuntime, ACallbackOfAGoneReceiverIsDroppedAndJournaled) {
  TestWorld tw(0.05f);
  Runtime& rt = Runtime::Of(tw.world());
  engine::GameObject* go = tw.Create("Receiver");
  auto shared = std::make_shared<int>(0);
  int called = 0;
  rt.Post(go, 0.1f, "Test", "to the object", [&] { ++called; });
  rt.Post(shared, 0.1f, "Test", "to the shared owner", [&] { ++called; });
  // Adds 100 rather than 1, so a failed cancellation can be told apart from a failed drop in the
  // final count.
  const uint64_t cancelled = rt.Post(shared, 0, "Test", "cancelled", [&] { called += 100; });
  rt.Cancel(cancelled);
  engine::Destroy(go);
  // Releases the test's sole reference. The drop expected below relies on the pending post not
  // keeping its receiver alive.
  shared.reset();
  // Runs to t = 0.20, past the 0.1 delay, so a zero count cannot just mean that the callbacks were
  // not yet due.
  tw.Step(4);
  EXPECT_EQ(called, 0);
  std::vector<std::string> lines;
  for (const JournalEntry& e : rt.journal()) lines.push_back(e.kind + " " + e.name);
  // The exact match also shows that a cancelled post leaves no journal entry, unlike one whose
  // receiver has gone.
  EXPECT_EQ(lines, (std::vector<std::string>{"dropped to the object", "dropped to the shared owner"}));
}

TEST(SdkRuntime, TheJournalHoldsCallsAndCallbacksWithFrameAndTime) {
  TestWorld tw(0.05f);
  Runtime& rt = Runtime::Of(tw.world());
  engine::GameObject* go = tw.Create("Receiver");
  tw.Step(2);
  rt.RecordCall("AdMob", "Load interstitial", "unit-1");
  rt.Post(go, 0.1f, "AdMob", "interstitial loaded", [] {}, "unit-1");
  // Runs on to frame 5, one past the delivery: posted at 0.10 with a 0.1 delay, the callback is
  // due at 0.20, in frame 4. The entry must keep that frame, not the latest one.
  tw.Step(3);
  ASSERT_EQ(rt.journal().size(), 2u);
  const JournalEntry& call = rt.journal()[0];
  const JournalEntry& back = rt.journal()[1];
  EXPECT_EQ(call.kind, "call");
  EXPECT_EQ(call.frame, 2);
  EXPECT_NEAR(call.time, 0.10, 1e-6);
  EXPECT_EQ(back.kind, "callback");
  EXPECT_EQ(back.source, "AdMob");
  EXPECT_EQ(back.detail, "unit-1");
  EXPECT_EQ(back.frame, 4);
  EXPECT_NEAR(back.time, 0.20, 1e-6);
}

TEST(SdkProfile, DefaultsFillAtOnceAndCloseAfterTwoSeconds) {
  const Profile p;
  const FormatProfile f = p.Format("AdMob", "interstitial");
  EXPECT_TRUE(f.fill);
  EXPECT_EQ(f.loadDelay, 0);
  EXPECT_EQ(f.closeAfter, 2);
  EXPECT_TRUE(f.reward);
  EXPECT_EQ(p.InitDelay("AppLovin"), 0);
}

TEST(SdkProfile, ReadsPerNetworkAndFormat) {
  const Profile p = Profile::Parse(R"({
    "AdMob": {"initDelay": 0.5, "interstitial": {"fill": false, "errorCode": 2, "errorText": "Network error."}},
    "AppLovin": {"rewarded": {"closeAfter": 4, "reward": false, "loadDelay": 1.5}},
    "Consent": {"status": "required"},
    "Clock": {"start": 1000, "speed": 3600}
  })");
  // Exact comparison works because 0.5 and 1.5 have exact binary forms.
  EXPECT_EQ(p.InitDelay("AdMob"), 0.5f);
  const FormatProfile a = p.Format("AdMob", "interstitial");
  EXPECT_FALSE(a.fill);
  EXPECT_EQ(a.errorCode, 2);
  EXPECT_EQ(a.errorText, "Network error.");
  // The text gives AdMob no rewarded section, so the default fill applies; the interstitial's
  // false must not spread to its sibling format.
  EXPECT_TRUE(p.Format("AdMob", "rewarded").fill);
  const FormatProfile b = p.Format("AppLovin", "rewarded");
  EXPECT_EQ(b.closeAfter, 4);
  EXPECT_FALSE(b.reward);
  EXPECT_EQ(b.loadDelay, 1.5f);
  EXPECT_EQ(p.Section("Consent").value("status", ""), "required");
  EXPECT_EQ(p.ClockSpeed(), 3600);

  TestWorld tw(0.05f);
  Runtime& rt = Runtime::Of(tw.world());
  rt.SetProfile(p);
  tw.Step(20);  // one second of unscaled time is an hour of the device's clock
  // 20 steps of 0.05 make one second, times 3600, on top of the start at 1000: 4600. The tolerance
  // of one clock second equals about 0.0003 seconds of world time.
  EXPECT_NEAR(std::chrono::duration<double>(rt.LocalNow().time_since_epoch()).count(), 1000 + 3600, 1.0);
}

TEST(SdkProfile, RefusesBadProfilesWithTheKeyNamed) {
  // Pairs a bad profile with a fragment its error message must contain.
  struct Case {
    const char* text;
    const char* named;
  };
  // Covers malformed text, a wrong top-level type, unknown keys and wrong value types. The quotes
  // around fil are part of the match, so a message that merely mentions "fill" does not pass.
  const Case cases[] = {
      {"not json", "not JSON"},
      {"[1, 2]", "an object of services"},
      {R"({"AdMob": {"interstitial": {"fil": false}}})", "\"fil\""},
      {R"({"AdMob": {"interstitial": {"fill": "yes"}}})", "interstitial.fill"},
      {R"({"AdMob": {"video": {}}})", "\"video\""},
      {R"({"AppLovin": 3})", "AppLovin"},
      {R"({"Clock": {"start": "today"}})", "Clock.start"},
  };
  for (const Case& c : cases) {
    try {
      Profile::Parse(c.text, "p.json");
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const ProfileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("p.json"), std::string::npos) << e.what();
    }
  }
  // An unreadable path must raise the same exception type as bad content, so one handler covers
  // both.
  EXPECT_THROW(Profile::Load("/nonexistent/profile.json"), ProfileError);
}

}  // namespace
}  // namespace sdk
