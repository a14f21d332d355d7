// The ad stand-ins in whole runs of the real program, on a small scene of their own (an "Ads"
// object, and a button that asks for an interstitial): what the report says of the journal and
// the global audio, the profile chosen on the command line, and, in a window, the test
// advertisement as a player sees it, closed by a click or by Escape.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "tests/integration/program.h"

namespace {
namespace fs = std::filesystem;
using namespace skyhook_test;
using engine::Json;

// One press held for about two frames at the 20 frames a second these runs play at: down near
// frame 40, up near frame 42. The point 480, 270 is the middle of the 960 × 540 picture, where the
// button for the interstitial lies.
constexpr const char* kClickShow = "at 2 mouse left down 480 270\nat 2.1 mouse left up\n";

// The arguments common to headless and windowed runs; the caller adds the mode and its own flags.
// Script, saved data and report go under `dir`, so a test with its own scratch directory neither
// reads nor leaves state for another.
std::vector<std::string> Base(const ScratchDir& dir, const std::string& script, int frames) {
  const fs::path file = dir / "script.txt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program is started to read it.
  std::ofstream(file) << script;
  return {SKYHOOK_BIN, "--content", Fixture("ads_content").string(), "--scene", "AdShow", "--frames",
          std::to_string(frames), "--seed", "5", "--data-dir", (dir / "data").string(), "--script", file.string(),
          "--report", (dir / "report.json").string()};
}

// The exit code is checked with EXPECT because a fatal ASSERT needs a function returning void;
// after a failed run the report is still looked for.
Json PlayHeadlessAds(const ScratchDir& dir, const std::string& script, int frames, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = Base(dir, script, frames);
  args.push_back("--headless");
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EQ(RunProgram(args), 0);
  return ReadJson(dir / "report.json");
}

// "kind source name" of each journal line.
std::vector<std::string> Journal(const Json& report, const std::string& kind) {
  // Lines keep the journal's order and its repeats, so callers can count them. The kind only
  // filters: a "call" entry from AdMob named "Show interstitial" comes out as "AdMob Show
  // interstitial".
  std::vector<std::string> out;
  for (const Json& e : report["sdkJournal"])
    if (e["kind"] == kind) out.push_back(e["source"].get<std::string>() + " " + e["name"].get<std::string>());
  return out;
}

// The frame of the first matching entry, whichever network wrote it; a caller that cares about the
// source has to check it through Journal. No match gives -1.
long FrameOf(const Json& report, const std::string& kind, const std::string& name) {
  for (const Json& e : report["sdkJournal"])
    if (e["kind"] == kind && e["name"] == name) return e["frame"].get<long>();
  return -1;
}

// Compares whole lines: "AdMob Show" alone would not match "AdMob Show interstitial".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(AdsRun, TheReportShowsTheAdUpWithTheAudioSilencedAndItsJournal) {
  const ScratchDir dir("skyhook-adsrun-up");
  // 60 frames are 3 s: the click at 2 s has opened the ad and its own 2 s are not over, so the
  // report catches it still open.
  const Json r = PlayHeadlessAds(dir, kClickShow, 60);
  // Compares the whole object, so an additional key under "audio" would fail this as well as a
  // wrong value.
  EXPECT_EQ(r["audio"], (Json{{"pause", true}, {"volume", 0.0}}));
  const std::vector<std::string> calls = Journal(r, "call");
  EXPECT_TRUE(Has(calls, "AdMob Show interstitial"));
  EXPECT_FALSE(Has(calls, "AppLovin Show interstitial"));
  EXPECT_NE(FindObject(r, "Test Advertisement"), nullptr) << "the panel is up";
  const Json first = r["sdkJournal"][0];
  EXPECT_EQ(first["kind"], "call");
  EXPECT_EQ(first["source"], "AdMob");
  EXPECT_EQ(first["name"], "Initialize");
  EXPECT_NEAR(first["time"].get<double>(), 0.15, 1e-6) << "0.1 s after the start";
  // The scene's SDK key is a secret: the report and the journal say only that it is set.
  EXPECT_EQ(r.dump().find("fixture-max-key-5c1e"), std::string::npos);
  const Json* ads = FindObject(r, "Ads");
  ASSERT_NE(ads, nullptr);
  // Relies on the component that holds MaxSdkKey being the first one on the object.
  EXPECT_EQ((*ads)["components"][0]["fields"]["MaxSdkKey"], "(set)");
  for (const Json& e : r["sdkJournal"])
    if (e["name"] == "SetSdkKey") EXPECT_EQ(e["detail"], "(set)");
}

TEST(AdsRun, AfterTwoSecondsTheAdClosesTheAudioComesBackAndANewAdLoads) {
  const ScratchDir dir("skyhook-adsrun-closed");
  // 110 frames are 5.5 s: the ad shows near frame 40, closes near 80 and is replaced near 100,
  // which leaves about ten frames to spare. A run cut below that would miss the second load.
  const Json r = PlayHeadlessAds(dir, kClickShow, 110);
  EXPECT_EQ(r["audio"], (Json{{"pause", false}, {"volume", 1.0}}));
  EXPECT_EQ(FindObject(r, "Test Advertisement"), nullptr);
  const long shown = FrameOf(r, "call", "Show interstitial");
  const long closed = FrameOf(r, "callback", "interstitial closed");
  // Fatal, since with no ad shown FrameOf's -1 would make the difference below meaningless.
  ASSERT_GT(shown, 0);
  EXPECT_EQ(closed - shown, 40) << "2 s at 20 frames a second";
  // The replacement 1 s of game time after the close: destroy the used ad, then load.
  std::vector<std::string> calls = Journal(r, "call");
  // One load for the ad that was shown and one for its replacement.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "AdMob Load interstitial"), 2);
  EXPECT_TRUE(Has(calls, "AdMob Destroy interstitial"));
}

TEST(AdsRun, TheProfileOnTheCommandLineDecidesWhichNetworkServes) {
  const ScratchDir dir("skyhook-adsrun-profile");
  const fs::path profile = dir / "profile.json";
  std::ofstream(profile) << R"({"AdMob": {"interstitial": {"fill": false, "errorCode": 3, "errorText": "No fill."}},
                               "AppLovin": {"interstitial": {"closeAfter": 1}}})";
  const Json r = PlayHeadlessAds(dir, kClickShow, 80, {"--sdk-profile", profile.string()});
  const std::vector<std::string> calls = Journal(r, "call");
  EXPECT_TRUE(Has(calls, "AppLovin Show interstitial")) << "the second network takes over";
  EXPECT_FALSE(Has(calls, "AdMob Show interstitial"));
  // 1 s at 20 frames a second, from the profile's closeAfter. FrameOf ignores the source, but the
  // checks above leave AppLovin's Show as the only one it can find.
  EXPECT_EQ(FrameOf(r, "callback", "interstitial hidden") - FrameOf(r, "call", "Show interstitial"), 20);
  EXPECT_TRUE(Has(Journal(r, "callback"), "AdMob interstitial failed to load"));
  bool logged = false;
  // The profile's errorText has to reach the game's own log line word for word, after the colon.
  for (const Json& l : r["log"])
    logged = logged || l["text"] == "interstitial ad failed to load an ad with error : No fill.";
  EXPECT_TRUE(logged);
}

TEST(AdsRun, ABrokenProfileStopsTheRunNamingTheKey) {
  const ScratchDir dir("skyhook-adsrun-bad");
  const fs::path profile = dir / "profile.json";
  std::ofstream(profile) << R"({"AdMob": {"interstitial": {"fil": false}}})";
  std::vector<std::string> args = Base(dir, "", 5);
  args.insert(args.end(), {"--headless", "--sdk-profile", profile.string()});
  const fs::path errors = dir / "errors.txt";
  // Started and waited for in two steps so that the messages go to a file the test can search.
  EXPECT_NE(WaitForProgram(StartProgram(args, errors)), 0);
  std::ifstream in(errors);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The quotes are part of the search: a message naming only the valid key "fill" would not match,
  // because of the closing quote after "fil".
  EXPECT_NE(text.find("\"fil\""), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(dir / "report.json"));
}

// A session in which the first network never fills: the second serves every interstitial and
// every reward, each shown once; the first is asked again at every show attempt.
TEST(AdsRun, WhenTheFirstNetworkNeverFillsTheSecondServesEveryAdAndReward) {
  const ScratchDir dir("skyhook-adsrun-second");
  const fs::path profile = dir / "profile.json";
  std::ofstream(profile) << R"({"AdMob": {"interstitial": {"fill": false}, "rewarded": {"fill": false}}})";
  std::string script;
  // Two rounds of a click for an interstitial and, 4 s later, one for a reward at 480, 405: i = 0
  // gives 4 and 8 s, i = 1 gives 12 and 16 s. The 400 frames are 20 s, so the last ad has 4 s to
  // finish.
  for (int i = 0; i < 2; ++i) {
    const int t = 4 + 8 * i;
    script += "at " + std::to_string(t) + " mouse left down 480 270\nat " + std::to_string(t) + ".1 mouse left up\n";
    script += "at " + std::to_string(t + 4) + " mouse left down 480 405\nat " + std::to_string(t + 4) +
              ".1 mouse left up\n";
  }
  const Json r = PlayHeadlessAds(dir, script, 400, {"--sdk-profile", profile.string()});
  const std::vector<std::string> calls = Journal(r, "call");
  const std::vector<std::string> callbacks = Journal(r, "callback");
  auto count = [](const std::vector<std::string>& v, const std::string& s) { return std::count(v.begin(), v.end(), s); };
  EXPECT_EQ(count(calls, "AppLovin Show interstitial"), 2);
  EXPECT_EQ(count(calls, "AppLovin Show rewarded"), 2);
  EXPECT_EQ(count(callbacks, "AppLovin rewarded reward received"), 2);
  EXPECT_EQ(count(callbacks, "AppLovin interstitial hidden"), 2);
  // Counts cannot be negative, so a sum of 0 means AdMob showed neither kind.
  EXPECT_EQ(count(calls, "AdMob Show interstitial") + count(calls, "AdMob Show rewarded"), 0);
  // The first load and one more for each of the two interstitial clicks make three; as a lower
  // bound it leaves room for further requests.
  EXPECT_GE(count(calls, "AdMob Load interstitial"), 3) << "asked again at each show attempt";
  EXPECT_EQ(r["audio"], (Json{{"pause", false}, {"volume", 1.0}}));
}

// Both networks failing: no ad ever shows, the audio is never taken, the run plays to its end.
TEST(AdsRun, WithBothNetworksFailingNoAdShowsAndTheGamePlaysOn) {
  const ScratchDir dir("skyhook-adsrun-none");
  const fs::path profile = dir / "profile.json";
  std::ofstream(profile) << R"({"AdMob": {"interstitial": {"fill": false}, "rewarded": {"fill": false}},
                               "AppLovin": {"interstitial": {"fill": false}, "rewarded": {"fill": false}}})";
  const std::string script =
      "at 4 mouse left down 480 270\nat 4.1 mouse left up\nat 6 mouse left down 480 405\nat 6.1 mouse left up\n";
  const Json r = PlayHeadlessAds(dir, script, 200, {"--sdk-profile", profile.string()});
  EXPECT_EQ(r["frames"], 200);
  const std::vector<std::string> calls = Journal(r, "call");
  // Lines read "source name", so " Show " with its spaces finds a Show call of either network and
  // for either kind of ad.
  for (const std::string& c : calls) EXPECT_EQ(c.find(" Show "), std::string::npos) << c;
  for (const Json& e : r["sdkJournal"]) EXPECT_NE(e["name"], "AdScreenTimeUp");
  EXPECT_EQ(FindObject(r, "Test Advertisement"), nullptr);
  EXPECT_EQ(r["audio"], (Json{{"pause", false}, {"volume", 1.0}}));
  EXPECT_GE(std::count(calls.begin(), calls.end(), "AppLovin Load interstitial"), 3)
      << "the second network keeps backing off and asking";
}

// ------------------------------------------------------------------ in a window

// The mean colour of a 6 × 6 patch centred on (x, y).
std::array<double, 3> MeanAt(const Picture& pic, int x, int y) {
  // The patch runs from x - 3 to x + 2, and likewise in y, which makes 36 pixels; dividing each
  // sample by 36 leaves the mean in 0..255. The point must lie at least 3 pixels inside the
  // picture.
  std::array<double, 3> sum{0, 0, 0};
  for (int py = y - 3; py < y + 3; ++py)
    for (int px = x - 3; px < x + 3; ++px)
      for (int k = 0; k < 3; ++k) sum[k] += pic.At(px, py)[k] / 36.0;
  return sum;
}

// `want` is in 0..1 and the picture in 0..255, with 24 levels allowed either way per channel. The
// band's red of 0.95 becomes 242.25, so a mean of 218.25 or more passes. The ad's background and
// the scene's differ by about 94 in green, far beyond the tolerance.
void ExpectColour(const Picture& pic, int x, int y, std::array<double, 3> want, const std::string& what) {
  const std::array<double, 3> got = MeanAt(pic, x, y);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k] * 255, 24.0) << what << " at (" << x << ", " << y << ")";
}

Picture Shoot(const ScratchDir& dir, const std::string& script, int frames, Json* report) {
  std::vector<std::string> args = Base(dir, script, frames);
  const fs::path shot = dir / "shot.png";
  // Fixed time ties the script's seconds to frame numbers in a window as in the headless runs, so
  // the picture does not depend on how fast the machine draws.
  args.insert(args.end(), {"--fixed-time", "--screenshot", shot.string()});
  EXPECT_EQ(RunWindowed(args), 0);
  *report = ReadJson(dir / "report.json");
  return ReadPicture(shot);
}

constexpr std::array<double, 3> kAdBack{0.06, 0.08, 0.14}, kAdBand{0.95, 0.78, 0.18};
constexpr std::array<double, 3> kSky{0.2, 0.45, 0.3}, kButton{0.9, 0.2, 0.2};

TEST(AdsScreenshot, AShownAdCoversTheScreenMarkedAsATestAdvertisement) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  const ScratchDir dir("skyhook-adshot");
  Json r;
  const Picture pic = Shoot(dir, kClickShow, 60, &r);
  // The points below are pixels of a 960 × 540 picture, so another size ends the test before they
  // are read.
  ASSERT_EQ(pic.w, 960);
  ASSERT_EQ(pic.h, 540);
  ExpectColour(pic, 30, 30, kAdBack, "the advertisement's background");
  ExpectColour(pic, 910, 510, kAdBack, "the advertisement's background");
  ExpectColour(pic, 120, 160, kAdBand, "the band of the title");
  // The title's dark letters across the band: some pixels of the band row are dark.
  int dark = 0;
  // The band is also checked at y = 160 and y = 290, on either side of this row, so dark pixels
  // here are letters and not the ad's dark background. The band's red is about 242, well above the
  // limit of 80.
  for (int x = 160; x < 800; ++x)
    if (pic.At(x, 226)[0] < 80) ++dark;
  EXPECT_GT(dark, 60) << "TEST ADVERTISEMENT written across the band";
  ExpectColour(pic, 400, 290, kAdBand, "the game's button lies under the band");
  ExpectColour(pic, 480, 405, kAdBack, "the advertisement's background");
  EXPECT_EQ(r["audio"]["pause"], true);
}

TEST(AdsScreenshot, EscapeOrAClickClosesTheAdAndTheClickPressesNothingBeneath) {
  if (!CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  struct Case {
    const char* name;
    const char* close;
    const char* journal;  // the input line the panel wrote
  };
  // Both act at 2.6 s, some 0.6 s into the ad. The click lands on the point that opened it, so one
  // that fell through would press the interstitial button again.
  const Case cases[] = {{"escape", "at 2.6 key Escape press\n", "Escape"},
                        {"click", "at 2.6 mouse left down 480 270\nat 2.7 mouse left up\n", "clicked"}};
  for (const Case& c : cases) {
    const ScratchDir dir(std::string("skyhook-adclose-") + c.name);
    Json r;
    // 66 frames are 3.3 s, while the ad would close by itself only near 4 s, so the input alone
    // can have brought the scene back.
    const Picture pic = Shoot(dir, std::string(kClickShow) + c.close, 66, &r);
    ExpectColour(pic, 30, 30, kSky, std::string(c.name) + ": the scene again");
    ExpectColour(pic, 400, 270, kButton, std::string(c.name) + ": the game's button again");
    EXPECT_EQ(r["audio"], (Json{{"pause", false}, {"volume", 1.0}})) << c.name;
    EXPECT_TRUE(Has(Journal(r, "input"), std::string("AdScreen ") + c.journal)) << c.name;
    const std::vector<std::string> calls = Journal(r, "call");
    // Both networks are checked because AdMob's ad is used up and its replacement comes 1 s after
    // the close, past the end of this run: a click that reached the button would be served by
    // AppLovin.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "AdMob Show interstitial"), 1) << c.name;
    EXPECT_FALSE(Has(calls, "AppLovin Show interstitial")) << c.name << ": the click reached no button";
    // Frame 56 is 2.8 s, shortly after the input near frame 52 and well before the ad's own end
    // near frame 80.
    EXPECT_LT(FrameOf(r, "callback", "interstitial closed"), 56) << c.name << ": closed before its 2 s";
  }
}

}  // namespace
