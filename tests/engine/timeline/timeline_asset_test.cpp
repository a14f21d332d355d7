/*
 * Checks how timeline files are read: a good one yields its tracks, resolved clips and duration,
 * and a broken one raises a DataError that says where the fault is. Most cases are small JSON
 * texts parsed directly under a made-up file name, with the message compared in parts. The last
 * test goes through a scene load, where the timeline's error has to pass up through the object and
 * the scene that refer to it, and the world has to be left empty.
 */
#include "timeline_fixture.h"

namespace timeline_test {
namespace {

// An empty result means the text was accepted, which fails the message checks of the caller.
// Another kind of exception is not caught here and fails the test by itself.
std::string ErrorOf(const std::string& json) {
  try {
    TimelineAsset::Parse(json, "timelines/case.json");
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

TEST_F(TimelineTest, ATimelineFileIsReadWithItsTracksAndDuration) {
  auto t = AssetLoaders::Load<TimelineAsset>("timelines/intro.json");
  EXPECT_DOUBLE_EQ(t->duration, 4);
  ASSERT_EQ(t->tracks.size(), 4u);
  const TimelineTrack* hero = t->FindTrack("Hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->kind, TimelineTrackKind::Animation);
  // The clip is stored as an index into its controller's clip list, so the name in the file has
  // already been looked up when loading ends.
  EXPECT_EQ(hero->clips[0].controller->clips[hero->clips[0].clip].name, "Wave");
  // The one clip starts at 1 and lasts 2.5, so the timeline ends at 3.5. A clip may give its
  // length as here, or an end time as in the cases below.
  EXPECT_DOUBLE_EQ(TimelineAsset::Parse(R"({"tracks": [{"name": "A", "type": "Activation",
      "clips": [{"start": 1, "duration": 2.5}]}]})", "x.json")->duration, 3.5)
      << "without a duration the timeline lasts to its last clip";
}

TEST_F(TimelineTest, BrokenTimelinesNameTheFileAndTheTrack) {
  struct Case {
    const char* json;
    const char* expect;
  };
  // Each text has one fault, and the expected part names the track and, where there is one, the
  // entry in it. Some faults show only when values are compared: eases of 0.8 and 0.8 add up to
  // 1.6 in a clip one second long, and a stated duration of 1 is shorter than a clip ending at 2.
  // Others need the controller file or the registered component types to be looked up.
  const Case cases[] = {
      {R"({"tracks": [)", "timelines/case.json: not valid JSON"},
      {R"({"tracks": [{"name": "A", "type": "Sound", "clips": []}]})",
       "track \"A\": \"type\" \"Sound\" is not one of Activation, Animation, Transform, Signal"},
      {R"({"tracks": [{"name": "A", "type": "Activation", "clips": [{"start": 2, "end": 1}]}]})",
       "track \"A\": clips[0]: a clip must end after it starts"},
      {R"({"tracks": [{"name": "A", "type": "Activation", "clips": [{"start": 0, "end": 2}, {"start": 1, "end": 3}]}]})",
       "track \"A\": clips[1]: clips must follow one another without overlapping"},
      {R"({"tracks": [{"name": "A", "type": "Activation", "clips": [{"start": 0, "end": 1, "speed": 2}]}]})",
       "track \"A\": clips[0]: unknown key \"speed\""},
      {R"({"tracks": [{"name": "A", "type": "Activation", "clips": []}, {"name": "A", "type": "Signal", "signals": []}]})",
       "track \"A\": declared twice"},
      {R"({"tracks": [{"name": "Hero", "type": "Animation", "clips": [{"start": 0, "end": 1,
          "controller": "animators/cutscene.json", "clip": "Dance"}]}]})",
       "track \"Hero\": clips[0]: no clip named \"Dance\" in animators/cutscene.json"},
      {R"({"tracks": [{"name": "Hero", "type": "Animation", "clips": [{"start": 0, "end": 1,
          "controller": "animators/missing.json", "clip": "Wave"}]}]})",
       "track \"Hero\": clips[0]: controller \"animators/missing.json\": animators/missing.json: cannot be read"},
      {R"({"tracks": [{"name": "Hero", "type": "Animation", "clips": [{"start": 0, "end": 1,
          "controller": "animators/cutscene.json", "clip": "Wave", "easeIn": 0.8, "easeOut": 0.8}]}]})",
       "\"easeIn\" and \"easeOut\" together are longer than the clip"},
      {R"({"tracks": [{"name": "Cam", "type": "Transform", "position": [[1, [0, 0, 0]], [0.5, [1, 0, 0]]]}]})",
       "track \"Cam\": position[1]: key times must increase"},
      {R"({"tracks": [{"name": "Cam", "type": "Transform", "interpolation": "Custom", "position": [[0, [0, 0, 0]]]}]})",
       "track \"Cam\": \"curve\" goes with \"interpolation\": \"Custom\""},
      {R"({"tracks": [{"name": "Subs", "type": "Signal", "signals": [{"time": 1, "component": "Recorder", "method": "Shout"}]}]})",
       "track \"Subs\": signals[0]: Recorder has no operation 'Shout'"},
      {R"({"tracks": [{"name": "Subs", "type": "Signal", "signals": [{"time": 1, "component": "Recorder", "method": "Say", "argument": 3}]}]})",
       "track \"Subs\": signals[0]: Recorder.Say takes a string, got a number"},
      {R"({"tracks": [{"name": "Subs", "type": "Signal", "signals": [{"time": 1, "component": "Ghost", "method": "Say"}]}]})",
       "unknown component type \"Ghost\""},
      {R"({"duration": 1, "tracks": [{"name": "A", "type": "Activation", "clips": [{"start": 0, "end": 2}]}]})",
       "\"duration\" 1.0 ends before the last clip, key or signal (2.0)"},
  };
  for (const Case& c : cases) {
    std::string msg = ErrorOf(c.json);
    EXPECT_NE(msg.find(c.expect), std::string::npos) << "got: " << msg << "\nfor: " << c.json;
    // The message must begin with the file name, so the name appearing somewhere later in the text
    // is not enough.
    EXPECT_EQ(msg.rfind("timelines/case.json", 0), 0u) << msg;
  }
}

TEST_F(TimelineTest, ASceneNamingABrokenTimelineIsRefusedWhole) {
  std::string msg;
  try {
    // "Keep" is valid and comes before the object with the fault, so it shows whether objects read
    // earlier are dropped too.
    tw.Load(R"({"objects": [{"name": "Keep"}, {"name": "Director", "components": [{"type": "PlayableDirector",
        "fields": {"playableAsset": "timelines/broken.json"}}]}]})", "scene.json");
  } catch (const DataError& e) {
    msg = e.what();
  }
  EXPECT_NE(msg.find("scene.json"), std::string::npos) << msg;
  EXPECT_NE(msg.find("object 'Director'"), std::string::npos) << msg;
  // The timeline's own message has to arrive unshortened, so that one error leads from the scene
  // to the object, the timeline file, the track and the clip.
  EXPECT_NE(msg.find("timelines/broken.json: track \"Hero\": clips[0]: no clip named \"Dance\""), std::string::npos)
      << msg;
  // This test does not call Build, so the world holds nothing of its own and an empty list is the
  // right thing to expect.
  EXPECT_TRUE(tw.world().AllGameObjects().empty()) << "nothing of the refused scene is left";
}

}  // namespace
}  // namespace timeline_test
