// Input scripts: parsing with clear errors, and playback by frame and by time.
#include <gmock/gmock.h>

#include "engine/data/content.h"
#include "engine/input/input_script.h"
#include "input_fixture.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;
using A = ScriptEvent::Action;

TEST(InputScriptParse, ReadsEveryKindOfLine) {
  InputScript s = InputScript::Parse(R"(# a comment line

at 1.5 axis Vertical 1
frame 40 press Jump          # trailing comment
at 2.0 hold Sprint
at 3 release Sprint
at 4 key C down
     key C up
frame 7 virtual press VehicleInteraction
frame 8 axis "Mouse X" -0.25
frame 9 key alpha1 press
frame 9 touch 1 down 100 200.5
frame 10 touch 1 move 120 200
frame 11 touch 1 up
)", "walk.txt");
  const auto& e = s.events();
  // Stops the test on a wrong count, because the checks below index up to e[11].
  ASSERT_EQ(e.size(), 12u);
  EXPECT_EQ(e[0].trigger, ScriptEvent::Trigger::Time);
  EXPECT_DOUBLE_EQ(e[0].time, 1.5);
  EXPECT_EQ(e[0].action, A::Axis);
  EXPECT_EQ(e[0].name, "Vertical");
  EXPECT_EQ(e[0].value, 1.0f);
  // Line numbers count comments and blank lines too, so the first event reports 3, as an editor
  // would show it.
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[1].trigger, ScriptEvent::Trigger::Frame);
  EXPECT_EQ(e[1].frame, 40);
  EXPECT_EQ(e[1].action, A::Press);
  EXPECT_EQ(e[2].action, A::Hold);
  EXPECT_EQ(e[3].action, A::Release);
  EXPECT_EQ(e[4].action, A::KeyDown);
  EXPECT_EQ(e[4].key, KeyCode::C);
  EXPECT_EQ(e[5].action, A::KeyUp);  // no trigger: shares the line before
  // The trigger carries over whole: "key C up" has no time of its own and takes 4.0 from "at 4".
  EXPECT_DOUBLE_EQ(e[5].time, 4.0);
  EXPECT_TRUE(e[6].onScreen);
  EXPECT_EQ(e[6].name, "VehicleInteraction");
  EXPECT_EQ(e[7].name, "Mouse X");
  // -0.25, like the 200.5 below, has an exact float form, so plain equality is enough.
  EXPECT_EQ(e[7].value, -0.25f);
  // The script spells the key "alpha1" in lower case and still gets Alpha1. "press" after a key
  // gives KeyPress, a different action from the Press of a named button.
  EXPECT_EQ(e[8].key, KeyCode::Alpha1);
  EXPECT_EQ(e[8].action, A::KeyPress);
  EXPECT_EQ(e[9].action, A::TouchDown);
  EXPECT_EQ(e[9].position, Vec2(100, 200.5f));
  EXPECT_EQ(e[10].action, A::TouchMove);
  EXPECT_EQ(e[11].action, A::TouchUp);
}

// Each text must make Parse throw a DataError that holds the given message. The number after
// "s.txt:" is the line at fault: in "\n\nframe 3 jump" two empty lines come first, so it is 3, not
// 1.
TEST(InputScriptParse, BadLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"press Jump", "s.txt:1: the first line needs a time"},
      {"at soon press Jump", "s.txt:1: the time must be a number, got 'soon'"},
      {"at -1 press Jump", "s.txt:1: the time must not be negative"},
      {"frame 2.5 press Jump", "s.txt:1: the frame must be a whole number"},
      {"\n\nframe 3 jump", "s.txt:3: unknown action 'jump'"},
      {"frame 3", "s.txt:1: missing action"},
      {"frame 3 press", "s.txt:1: expected 'press NAME'"},
      {"frame 3 press Jump now", "s.txt:1: expected 'press NAME'"},
      {"frame 3 axis Vertical fast", "s.txt:1: the axis value must be a number"},
      {"frame 3 key Shift down", "s.txt:1: unknown key 'Shift'"},
      {"frame 3 key C pressed", "s.txt:1: expected 'down', 'up' or 'press'"},
      {"frame 3 virtual key C down", "s.txt:1: keys have no on-screen form"},
      {"frame 3 axis \"Mouse X 1", "s.txt:1: unterminated quoted name"},
      {"frame 3 touch 1 down 10", "s.txt:1: expected 'touch FINGER down X Y'"},
      {"frame 3 touch 12 up", "s.txt:1: the finger number must be 0 to 9"},
      {"frame 3 mouse thumb down 1 2", "s.txt:1: unknown mouse button 'thumb'"},
      {"frame 3 mouse left down 10", "s.txt:1: expected 'mouse BUTTON down X Y'"},
      {"frame 3 mouse left up 4 5", "s.txt:1: expected 'mouse BUTTON up'"},
      {"frame 3 virtual mouse left up", "s.txt:1: the mouse has no on-screen form"},
  };
  for (const auto& c : cases) {
    try {
      InputScript::Parse(c.text, "s.txt");
      // Reached only when Parse returns normally. It records a failure without leaving the loop,
      // so one accepted text does not hide the cases after it.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
    }
  }
}

// A file that cannot be read has to surface as the same DataError as a bad line, with the file's
// name in the message, so callers need one catch for both.
TEST(InputScriptParse, MissingFileIsAClearError) {
  try {
    InputScript::Load("no-such-dir/no-such-script.txt");
    ADD_FAILURE();
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("no-such-script.txt: cannot read"));
  }
}

TEST(InputScriptParse, LoadsAFileFromDisk) {
  // Checks only that events come out, so the fixture script can change without this test changing.
  InputScript s = InputScript::Load(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/walk_and_jump.txt");
  EXPECT_FALSE(s.events().empty());
}

// Parse stands outside the try, so it must accept the misspelt name; PlayScript is what refuses
// it. The good first line does not start playback either: after the error no script is playing.
TEST_F(InputTest, UnknownDesktopNameIsRefusedWhenPlayed) {
  InputScript s = InputScript::Parse("frame 1 press Jump\nframe 2 press Jmup\nframe 3 virtual press Anything\n", "s.txt");
  try {
    input.PlayScript(s);
    ADD_FAILURE();
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), HasSubstr("s.txt:2: no button named 'Jmup'"));
  }
  EXPECT_FALSE(input.scriptPlaying());
}

TEST_F(InputTest, PressByFrameLastsExactlyOneFrame) {
  Step(5);  // frames count from the start of playback, not of the world
  input.PlayScript(InputScript::Parse("frame 3 press Jump\n", "s.txt"));
  std::vector<int> downFrames, heldFrames, upFrames;
  // One Step per turn, so f is the script's own frame number. The press of frame 3 is down and
  // held in 3 and up in 4, and by frame 6 the script is over.
  for (int f = 1; f <= 6; ++f) {
    Step();
    if (Input::GetButtonDown("Jump")) downFrames.push_back(f);
    if (Input::GetButton("Jump")) heldFrames.push_back(f);
    if (Input::GetButtonUp("Jump")) upFrames.push_back(f);
  }
  EXPECT_EQ(downFrames, std::vector<int>{3});
  EXPECT_EQ(heldFrames, std::vector<int>{3});
  EXPECT_EQ(upFrames, std::vector<int>{4});
  EXPECT_FALSE(input.scriptPlaying());
}

// The first press goes down in frame 1 and needs frame 2 to come up. The second, due in frame 2,
// therefore waits until 3; if it went down in 2, the two would merge into one long press with a
// single edge.
TEST_F(InputTest, PressesInConsecutiveFramesStayApart) {
  input.PlayScript(InputScript::Parse("frame 1 press Jump\nframe 2 press Jump\n", "s.txt"));
  std::vector<int> downFrames;
  for (int f = 1; f <= 5; ++f) {
    Step();
    if (Input::GetButtonDown("Jump")) downFrames.push_back(f);
  }
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(downFrames, (std::vector<int>{1, 3}));
}

// Seven frames pass first, so a script that measured from the start of the world would already be
// 0.35 s along and fire too early.
TEST_F(InputTest, TimesAreRealSecondsSincePlaybackStarted) {
  Step(7);
  tw.world().time().timeScale = 0;  // a paused game still plays its script
  input.PlayScript(InputScript::Parse("at 0 hold Sprint\nat 0.5 axis Vertical 1\nat 1.0 release Sprint\n", "s.txt"));
  std::vector<int> sprintFrames, vertical;
  for (int f = 1; f <= 25; ++f) {
    Step();
    if (Input::GetButton("Sprint")) sprintFrames.push_back(f);
    // Exact equality works because a scripted axis value arrives whole, without the gradual rise
    // of a key axis.
    if (Input::GetAxis("Vertical") == 1.0f) vertical.push_back(f);
  }
  // 0.05 s frames: frame n has seen n × 0.05 s. 0.5 s is frame 10 and 1.0 s frame 20.
  ASSERT_FALSE(sprintFrames.empty());
  // "at 0" already acts in the first frame. The release falls due in frame 20, so 19 is the last
  // frame that reads held.
  EXPECT_EQ(sprintFrames.front(), 1);
  EXPECT_EQ(sprintFrames.back(), 19);
  ASSERT_FALSE(vertical.empty());
  EXPECT_EQ(vertical.front(), 10);
}

// Desktop and on-screen controls are read through separate classes, Input and VirtualInput. Each
// Step below plays one script frame, so the checks follow the script's lines in order.
TEST_F(InputTest, ScriptedKeysAndOnScreenButtons) {
  input.PlayScript(InputScript::Parse(R"(frame 1 key C down
frame 2 virtual hold Fire3
frame 3 key C up
frame 3 virtual press Jump
frame 4 virtual release Fire3
frame 4 virtual axis HorizontalJoystick -0.5
)", "s.txt"));
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
  Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::C));
  EXPECT_TRUE(VirtualInput::GetButtonDown("Fire3"));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::C));
  EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
  EXPECT_FALSE(Input::GetButton("Jump"));  // on-screen only
  Step();
  // "press" ends by itself one frame later, with no release line; the held Fire3 goes up in the
  // same frame only because the script releases it.
  EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
  EXPECT_TRUE(VirtualInput::GetButtonUp("Fire3"));
  EXPECT_EQ(VirtualInput::GetAxis("HorizontalJoystick"), -0.5f);
}

TEST_F(InputTest, ScriptedTouches) {
  input.PlayScript(InputScript::Parse("frame 1 touch 0 down 10 20\nframe 2 touch 0 move 30 20\nframe 3 touch 0 up\n", "s.txt"));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].position, Vec2(10, 20));
  Step();
  EXPECT_EQ(Input::touches()[0].phase, PointerPhase::Moved);
  Step();
  // A lifted finger stays in the list for the frame in which it ends. "up" carries no coordinates,
  // so the position is still the 30, 20 of the last move.
  EXPECT_EQ(Input::touches()[0].phase, PointerPhase::Ended);
  EXPECT_EQ(Input::touches()[0].position, Vec2(30, 20));
}

// Left is button 0, which also drives Fire1, and right is button 1. Frame 2 has no script line, so
// the left button simply stays held until frame 3.
TEST_F(InputTest, ScriptedMouseClicksPressWhereTheyPointAndCountAsTheButton) {
  input.PlayScript(InputScript::Parse("frame 1 mouse left down 200 100\nframe 3 mouse left up\n"
                                      "frame 4 mouse right down 5 6\nframe 20 mouse right up\n", "s.txt"));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(200, 100));
  EXPECT_EQ(input.mouseDelta(), Vec2(0.0f)) << "the jump to the click is no motion";
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  Step();
  EXPECT_TRUE(Input::GetMouseButton(1));
  // Playback has reached frame 4, so the release written for frame 20 never runs and StopScript
  // has to let the button go. The Step after it is what makes the release readable.
  input.StopScript();
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1)) << "a stopped script lets go of the mouse too";
}

// Holds one of each kind: button, key, axis, on-screen button and finger. Only Jump has a release
// line, and it lies at frame 9, after the stop, so every release seen here comes from StopScript.
TEST_F(InputTest, StoppedScriptLetsGoOfWhatItHolds) {
  input.PlayScript(InputScript::Parse(R"(frame 1 hold Jump
frame 1 key W down
frame 1 axis Vertical 0.5
frame 1 virtual hold Fire2
frame 1 touch 3 down 5 5
frame 9 release Jump
)", "s.txt"));
  Step();
  ASSERT_TRUE(Input::GetButton("Jump"));
  ASSERT_TRUE(Input::GetKey(KeyCode::W));
  input.StopScript();
  Step();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  EXPECT_TRUE(VirtualInput::GetButtonUp("Fire2"));
  // The finger is still counted in the frame that ends it, so the list must hold exactly one
  // entry.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, PointerPhase::Ended);
}

// Running out of lines differs from StopScript: nothing is released. The only event is in frame 1,
// yet the axis still reads 1 in frame 3, so a script that must leave controls at rest has to reset
// them itself.
TEST_F(InputTest, FinishedScriptKeepsItsLastState) {
  input.PlayScript(InputScript::Parse("frame 1 axis Vertical 1\n", "s.txt"));
  Step(3);
  EXPECT_FALSE(input.scriptPlaying());
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

}  // namespace
}  // namespace engine::testing
