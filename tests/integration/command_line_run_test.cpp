// The program's own flags, in whole runs: what it refuses before a run starts, recording a
// session and playing it back, the trace of a run, the frame time, and what the report shows.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/render/xvfb.h"
#include "tests/integration/program.h"
#include "tests/integration/x_window.h"

namespace {
namespace fs = std::filesystem;
using engine::Json;
using skyhook_test::Fixture;
using skyhook_test::ScratchDir;

// The status stays -1 until a run has been waited for, so an Outcome that was never filled in
// can't pass for a clean exit with 0.
struct Outcome {
  int status = -1;
  std::string errors;  // what it wrote to stderr
};

// A file that can't be opened gives an empty string rather than an error, so a recording or an
// error file that was never written shows up as a failed search for the expected text.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Blocks until the program has ended and only then reads the error file, so the text is complete.
Outcome RunCapturingErrors(std::vector<std::string> args, const fs::path& errorsFile) {
  Outcome o;
  o.status = skyhook_test::WaitForProgram(skyhook_test::StartProgram(std::move(args), errorsFile));
  o.errors = ReadText(errorsFile);
  return o;
}

class CommandLineRun : public ::testing::Test {
 protected:
  ScratchDir dir_{"skyhook-flags"};
};

// Each case is run as a whole program with two common frames of headless play asked for. It has to
// end with the expected status, say why on stderr and leave no stored settings behind.
TEST_F(CommandLineRun, RefusesWhatCannotWorkBeforeTheRunStarts) {
  // Only "folder" is created. The paths through "missing" below depend on that name never being
  // made.
  fs::create_directories(dir_ / "folder");
  // A name that is fine in itself, for the cases where another flag has to be the one refused.
  const std::string report = (dir_ / "report.json").string();
  // The misspelt key is deliberate: the message has to quote it back.
  std::ofstream(dir_ / "consent_typo.json") << R"({"Consent": {"stauts": "required"}})";
  std::ofstream(dir_ / "share_bad.json") << R"({"Share": {"error": 3}})";
  // The message is only a part of what stderr has to hold, so cases can leave out the paths and
  // the rest of the wording.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 1 is expected where a script or profile is rejected for what it is or holds, 2 where a
  // flag's value or a combination of flags is wrong. /dev/zero never ends, so its case passes only
  // if reading stops at the limit. 2147483648 is one more than a signed 32-bit integer holds. The
  // trace path with "." in it names the report's file in another spelling, so comparing the two
  // strings as given would miss it.
  const Case cases[] = {
      {{"--script", (dir_ / "folder").string()}, 1, "is a folder, not an input script"},
      {{"--script", "/dev/zero"}, 1, "an input script is at most 64 MiB"},
      {{"--report", (dir_ / "missing" / "report.json").string()}, 2, "there is no folder"},
      {{"--report", (dir_ / "folder").string()}, 2, "is a folder, not a file"},
      {{"--trace", (dir_ / "missing" / "trace.jsonl").string()}, 2, "--trace"},
      {{"--record", (dir_ / "missing" / "input.txt").string()}, 2, "--record"},
      {{"--scene", ""}, 2, "--scene takes the name of a scene"},
      {{"--report", ""}, 2, "--report takes a file or folder name"},
      {{"--trace-every", "3"}, 2, "--trace-every needs --trace"},
      {{"--trace", report, "--trace-every", "0"}, 2, "--trace-every takes a count"},
      {{"--trace-objects", "Hero"}, 2, "--trace-objects needs --trace"},
      {{"--trace", report, "--trace-objects", "Hero,,Population"}, 2, "--trace-objects takes object paths"},
      {{"--frame-time", "0"}, 2, "--frame-time takes seconds"},
      {{"--frame-time", "soon"}, 2, "--frame-time takes seconds"},
      {{"--pref", "Coins"}, 2, "--pref takes KEY=VALUE"},
      {{"--pref", "=5"}, 2, "--pref takes KEY=VALUE"},
      {{"--pref", "Coins=lots"}, 2, "not 'Coins=lots'"},
      {{"--pref", "Coins=2147483648"}, 2, "--pref takes KEY=VALUE"},
      {{"--pref", "Coins="}, 2, "--pref takes KEY=VALUE"},
      {{"--network", "3"}, 2, "--network takes 0"},
      {{"--network", "wifi"}, 2, "--network takes 0"},
      {{"--sdk-profile", (dir_ / "consent_typo.json").string()}, 1, "Consent: unknown key \"stauts\""},
      {{"--sdk-profile", (dir_ / "share_bad.json").string()}, 1, "Share.error"},
      {{"--report", report, "--trace", (dir_ / "." / "report.json").string()}, 2, "the same file as --report"},
      {{"--script", Fixture("locomotion_walk.txt").string(), "--record", Fixture("locomotion_walk.txt").string()},
       2, "--record " + Fixture("locomotion_walk.txt").string() + ": the same file as --script"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {SKYHOOK_BIN, "--headless", "--frames", "2", "--data-dir", (dir_ / "data").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = RunCapturingErrors(args, dir_ / "errors.txt");
    // The failure text reads args[1], so every case needs at least two arguments, even if the
    // second is an empty string.
    EXPECT_EQ(o.status, c.status) << c.args[0] << " " << c.args[1] << "\n" << o.errors;
    EXPECT_NE(o.errors.find(c.message), std::string::npos) << "got: " << o.errors;
    // The settings database stands for a started run: if it is absent, the refusal came before the
    // settings were stored.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.sqlite3")) << "the run did not start: " << c.args[0];
    // Cleared after each case, or a database left by one failing case would fail the ones after it
    // too. Removing a folder that isn't there is no error.
    fs::remove_all(dir_ / "data");
  }
}

TEST_F(CommandLineRun, ARecordedSessionPlayedBackEndsTheSame) {
  const fs::path recording = dir_ / "recording.txt";
  Json recorded = skyhook_test::PlaySandboxHeadless(dir_, Fixture("recorded_session.txt"), 90,
                                                    {"--record", recording.string()});
  const std::string text = ReadText(recording);
  // Looks for each line anywhere in the text. Order and frame numbers are left to the playback
  // below, which would end differently if they were wrong.
  for (const char* line : {"key W down", "key Space down", "key Space up", "axis \"Mouse X\" 3", "hold Fire2",
                           "release Fire2", "touch 0 down 120 400", "touch 0 move 160 380", "touch 0 up",
                           "key LeftShift down", "mouse left down 480 300", "mouse left up"})
    EXPECT_NE(text.find(line), std::string::npos) << "the recording holds '" << line << "':\n" << text;

  Json replayed = skyhook_test::PlaySandboxHeadless(dir_, recording, 90);
  // Has to come before the comparisons: two reports that both lack their objects could otherwise
  // compare as equal.
  ASSERT_TRUE(recorded.contains("objects") && replayed.contains("objects"));
  const Json* hero = skyhook_test::FindObject(recorded, "Hero");
  ASSERT_TRUE(hero);
  // The hero must have left the origin, or two runs in which nothing happened would pass as a
  // faithful playback.
  EXPECT_NE((*hero)["position"], Json::array({0, 0, 0}));
  EXPECT_EQ(replayed["objects"], recorded["objects"]);
  EXPECT_EQ(replayed["animators"], recorded["animators"]);
  EXPECT_EQ(replayed["sounds"], recorded["sounds"]);
  EXPECT_EQ(replayed["log"], recorded["log"]);
}

// In a window, keys pressed through the X server as a player's keyboard would: the recording
// holds them, and played back in a window with the same frame times it ends the same way.
TEST_F(CommandLineRun, AWindowedSessionOfRealKeysPlaysBackTheSame) {
  // The check and the rerun below have to be given the same name.
  constexpr const char* kChildFlag = "SKYHOOK_COMMAND_LINE_RUN_CHILD";
  if (!skyhook_test::CanOpenWindows()) GTEST_SKIP() << "no display and no xvfb-run";
  // Without a display of its own, this process only starts itself again for this one test and
  // returns; the rest runs in that second process. The filter spells out the test's name, so
  // rename both together: a filter that matches nothing can still exit with 0.
  if (engine::NeedsVirtualDisplay(kChildFlag)) {
    EXPECT_EQ(engine::RerunSelfUnderXvfb({"--gtest_filter=CommandLineRun.AWindowedSessionOfRealKeysPlaysBackTheSame"},
                                         kChildFlag),
              0)
        << "the run failed on the virtual display (its output is above)";
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path recording = dir_ / "recording.txt", played = dir_ / "played.json", replayed = dir_ / "replayed.json";
  // Both runs share the scene, the seed and the fixed frame time, and differ in data folder and
  // report. Separate folders keep settings stored by the live run from reaching the playback.
  auto args = [&](const std::string& data, const fs::path& report) {
    return std::vector<std::string>{SKYHOOK_BIN, "--fixed-time", "--scene", "Sandbox", "--seed", "5",
                                    "--data-dir", (dir_ / data).string(), "--report", report.string()};
  };
  std::vector<std::string> live = args("live", played);
  // The frame count is only an upper bound; the signal below ends the run long before it.
  live.insert(live.end(), {"--frames", "100000", "--record", recording.string()});
  const pid_t game = skyhook_test::StartProgram(live);
  // Must stop the test here: kill with a pid of -1 would signal every process this user may
  // signal.
  ASSERT_GE(game, 0);
  {
    skyhook_test::XWindow window;
    const bool shown = window.WaitFor("Skyhook City", 20000);
    // An expectation and not an assertion, so that a missing window still leads to the kill and
    // the wait below instead of leaving the game running.
    EXPECT_TRUE(shown) << "the game's window never showed";
    if (shown) {
      using namespace std::chrono_literals;
      // W is held for about 2.2 s, with Space down from 1.2 s to 1.6 s. These are real sleeps, so
      // the frames they fall on differ from one run to the next.
      window.Key("w", true);
      std::this_thread::sleep_for(1200ms);
      window.Key("space", true);
      std::this_thread::sleep_for(400ms);
      window.Key("space", false);
      std::this_thread::sleep_for(600ms);
      window.Key("w", false);
      std::this_thread::sleep_for(500ms);
    }
  }
  kill(game, SIGTERM);  // ends the run after its frame, as the quit button does
  // The recording and the report are read only after the program has exited.
  ASSERT_EQ(skyhook_test::WaitForProgram(game), 0) << "the recorded run failed";

  const std::string text = ReadText(recording);
  for (const char* line : {"key W down", "key Space down", "key Space up", "key W up"})
    EXPECT_NE(text.find(line), std::string::npos) << "the recording holds '" << line << "':\n" << text;
  const Json a = skyhook_test::ReadJson(played);
  ASSERT_TRUE(a.contains("frames") && a.contains("objects"));
  const Json* hero = skyhook_test::FindObject(a, "Hero");
  ASSERT_TRUE(hero);

  std::vector<std::string> again = args("again", replayed);
  // The live run's length depends on when the signal arrived, so the playback takes its frame
  // count from the first report; a fixed count would end at another moment.
  again.insert(again.end(), {"--frames", std::to_string(a["frames"].get<long>()), "--script", recording.string()});
  ASSERT_EQ(skyhook_test::RunProgram(again), 0);
  const Json b = skyhook_test::ReadJson(replayed);
  ASSERT_TRUE(b.contains("objects"));
  const Json* heroAgain = skyhook_test::FindObject(b, "Hero");
  ASSERT_TRUE(heroAgain);
  EXPECT_EQ((*heroAgain)["position"], (*hero)["position"]);
  EXPECT_EQ(b["frames"], a["frames"]);
  EXPECT_EQ(b["objects"], a["objects"]);
  EXPECT_EQ(b["animators"], a["animators"]);
  EXPECT_EQ(b["sounds"], a["sounds"]);
  EXPECT_EQ(b["window"], a["window"]);
}

TEST_F(CommandLineRun, ATraceHoldsTheReportEveryNFramesAndTheReportWhatAPlayerSees) {
  const fs::path trace = dir_ / "trace.jsonl";
  Json end = skyhook_test::PlaySandboxHeadless(dir_, Fixture("abilities_glide.txt"), 150,
                                               {"--trace", trace.string(), "--trace-every", "10"});
  std::ifstream in(trace);
  std::vector<Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  // 150 frames at one line every 10 make 15 lines. An assertion, since lines.back() below needs at
  // least one.
  ASSERT_EQ(lines.size(), 15u);
  bool glided = false, stepped = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Json& l = lines[i];
    // The first line comes after ten frames, not at the start: index 0 is frame 10 and index 14 is
    // frame 150.
    EXPECT_EQ(l["frames"], static_cast<long>(10 * (i + 1)));
    ASSERT_TRUE(l.contains("objects") && l.contains("sounds") && l.contains("particles") && l.contains("animators"));
    EXPECT_TRUE(l.contains("window") && l["window"].is_null()) << "headless";
    // Gathered over all the lines, because the effect need only be playing at one of the sampled
    // frames.
    for (const Json& p : l["particles"]) glided |= p["object"] == "Hero/WindEffect";
    // rfind from position 0 tests for a prefix, so any clip whose name begins with sounds/footstep
    // counts.
    for (const Json& s : l["sounds"])
      for (const Json& clip : s["clips"]) stepped |= clip.get<std::string>().rfind("sounds/footstep", 0) == 0;
  }
  EXPECT_TRUE(glided) << "the wind effect plays while the hero glides";
  EXPECT_TRUE(stepped) << "footsteps sound while the hero walks";
  // Holds because 150 is a multiple of 10; with 155 frames the last line would be from frame 150,
  // five before the report.
  EXPECT_EQ(lines.back()["objects"], end["objects"]) << "the last line is the end of the run";

  // Points into the report, so that must stay unchanged while the pointer is in use.
  const Json* animator = nullptr;
  for (const Json& a : end["animators"])
    if (a["object"] == "Hero") animator = &a;
  ASSERT_TRUE(animator);
  ASSERT_GE((*animator)["layers"].size(), 1u);
  EXPECT_EQ((*animator)["layers"][0]["weight"], 1.0) << "the base layer always weighs 1";
}

TEST_F(CommandLineRun, TheFrameTimeSetsHowFarEachHeadlessFrameGoes) {
  ScratchDir dir("skyhook-frame-time");
  Json fast = skyhook_test::PlaySandboxHeadless(dir, Fixture("locomotion_run.txt"), 3, {"--frame-time", "0.01"});
  // Three frames of 0.01 s make 0.03 s, and the unscaled time has to agree.
  EXPECT_NEAR(fast["time"].get<double>(), 0.03, 1e-6);
  EXPECT_NEAR(fast["unscaledTime"].get<double>(), 0.03, 1e-6);
  // Without the flag, three frames of 0.05 s make 0.15 s.
  Json slow = skyhook_test::PlaySandboxHeadless(dir, Fixture("locomotion_run.txt"), 3);
  EXPECT_NEAR(slow["time"].get<double>(), 0.15, 1e-6) << "1/20 s by default";
}

// Stored settings from the command line are there before the first scene starts (the last one
// for a key wins, and a key keeps its case); the network and the addresses opened are reported.
TEST_F(CommandLineRun, PrefsAndTheNetworkAreSetBeforeTheFirstSceneAndReported) {
  const fs::path report = dir_ / "report.json";
  const int status = skyhook_test::RunProgram(
      {SKYHOOK_BIN, "--headless", "--frames", "2", "--data-dir", (dir_ / "data").string(), "--report",
       report.string(), "--scene", "Sandbox", "--pref", "Coins=5", "--pref", "coins=-7", "--pref", "Coins=1200",
       "--pref", "FirstRun=1", "--pref", "audio=0", "--network", "0"});
  ASSERT_EQ(status, 0);
  const Json r = skyhook_test::ReadJson(report);
  // Coins was given as 5 and then as 1200, while coins in lower case is a key of its own and keeps
  // its negative value.
  EXPECT_EQ(r["prefs"]["Coins"], 1200);
  EXPECT_EQ(r["prefs"]["coins"], -7);
  EXPECT_EQ(r["prefs"]["audio"], 0) << "the game manager found the sound switched off when it started";
  EXPECT_EQ(r["network"], 0);
  // The list has to be there and empty, not left out, when no address was opened.
  EXPECT_EQ(r["openedURLs"], Json::array());
}

}  // namespace
