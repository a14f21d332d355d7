#pragma once
// Shared fixture of the timeline tests: the fixture content folder, the engine's types and a
// small cut-scene set: a director, the bars it switches, a one-bone hero, a camera and a
// subtitle line that records what it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/data/content.h"
#include "engine/testing/test_world.h"
#include "engine/timeline/playable_director.h"
#include "engine/ui/image.h"

namespace timeline_test {

using namespace engine;

class Recorder : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Recorder>& t) { t.base<Behaviour>().method("Say", &Recorder::Say); }
  std::vector<std::string> said;
  void Say(const std::string& line) { said.push_back(line); }
};

class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::SetRoot(std::string(SKYHOOK_TEST_FIXTURES) + "/fixtures/content");
    AssetLoaders::ClearCache();
    RegisterTimelineTypes();
    RegisterUiTypes();
    TypeRegistry::Get().Register<Recorder>("Recorder");
  }
  void TearDown() override {
    AssetLoaders::ClearCache();
    Content::SetRoot("");
  }

  // The cut-scene set, with the director's wrap mode and update mode as given.
  void Build(const std::string& wrap = "None", const std::string& update = "GameTime") {
    std::string scene = R"({"objects": [
      {"id": "dir", "name": "Director", "components": [{"type": "PlayableDirector", "fields": {
        "playableAsset": "timelines/intro.json", "playOnAwake": false, "extrapolationMode": ")" + wrap +
                        R"(", "timeUpdateMode": ")" + update + R"(",
        "bindings": [{"track": "Bars", "target": {"ref": "bars"}}, {"track": "Hero", "target": {"ref": "hero"}},
                     {"track": "Camera", "target": {"ref": "cam"}}, {"track": "Subtitles", "target": {"ref": "subs"}}],
        "stopped": [{"target": {"ref": "subs"}, "component": "Recorder", "method": "Say", "argument": "stopped"}]}}]},
      {"id": "bars", "name": "Bars", "active": false},
      {"id": "hero", "name": "Hero", "components": [{"type": "Animator"}], "children": [{"name": "Arm"}]},
      {"id": "cam", "name": "Camera"},
      {"id": "subs", "name": "Subtitles", "components": [{"type": "Recorder"}]}
    ]})";
    auto roots = tw.Load(scene, "cutscene.json");
    director = roots[0]->GetComponent<PlayableDirector>();
    bars = roots[1];
    hero = roots[2];
    arm = hero->transform()->Find("Arm");
    camera = roots[3];
    subtitles = roots[4]->GetComponent<Recorder>();
  }
  // The arm's turn about X, degrees (the wave keys only X).
  float ArmAngle() const { return math::ToEuler(arm->localRotation()).x; }

  engine::testing::TestWorld tw{0.05f};
  PlayableDirector* director = nullptr;
  GameObject* bars = nullptr;
  GameObject* hero = nullptr;
  Transform* arm = nullptr;
  GameObject* camera = nullptr;
  Recorder* subtitles = nullptr;
};

}  // namespace timeline_test
