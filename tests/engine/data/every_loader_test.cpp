// The same unexpected values in well-formed JSON, read from content files by every loader: each
// refuses the file with its usual message naming the file, the object and the field, and none
// lets the JSON library's own error through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synthesizer.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/input/input_map.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_registration.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/testing/test_world.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/ui/image.h"

namespace engine::testing {
namespace {
namespace fs = std::filesystem;

// Gives each test a content folder of its own on disk. A test puts a document there with Write and
// then loads it by the same relative path, so the loaders go through their real file reading.
// gtest builds a new fixture object for each test, so the world is new as well.
class EveryLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test runs at the same time out of each other's folder. Ids are
    // reused, so whatever an earlier run left under this name is deleted before the folder is
    // made.
    root_ = fs::temp_directory_path() / ("skyhook-loaders-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it. "Water" is in the list, so in the collision layer case the
    // number 5 is the entry at fault.
    std::ofstream(root_ / "layers.json") << R"(["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"])";
    Content::SetRoot(root_.string());
    LoadLayerNames();
    // The documents below name components such as Button, FixedJoystick, RectTransform and Slider.
    // Unless those types are registered, a document would be refused for an unknown type before
    // the field under test was reached.
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterAnimTypes();
    RegisterUiTypes();
    RegisterRenderTypes();
  }
  void TearDown() override {
    // The content root outlives the fixture, so it is reset before the folder it names is deleted.
    Content::SetRoot("");
    fs::remove_all(root_);
  }
  void Write(const std::string& path, const std::string& text) {
    // An output stream does not create missing folders, so "scenes/a.json" needs "scenes" to exist
    // first.
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  fs::path root_;
  TestWorld tw;
};

// Two sorts of bad value are tried. 1e400 is valid JSON grammar but too large for a double, so it
// is reported with the file, the line and in most cases the path to the number. The other values
// parse well and have the wrong type for their field, so the loader's own checks must find them.
TEST_F(EveryLoader, RefusesValuesOfAnUnexpectedKindByFileObjectAndField) {
  World& world = tw.world();
  auto scene = [&](const std::string& path) {
    // The path is captured by value because the returned function runs long after this call has
    // ended. FinishConstruction is reached only when Build returns, so a refused document never
    // gets that far.
    return [&world, path] {
      SceneBuilder builder(world, world.activeSceneHandle());
      for (GameObject* r : builder.Build(SceneBuilder::ParseFile(path), path)) world.FinishConstruction(r);
    };
  };
  // Templates and UI layouts as scenes use them: an object of a scene made from the file.
  auto instance = [&world](const std::string& path) {
    return [&world, path] {
      SceneBuilder builder(world, world.activeSceneHandle());
      // The outer document is valid and built in memory, so a refusal has to come from the file it
      // names as template. "scenes/uses.json" is just the name handed to Build, and the test
      // writes no such file.
      const Json doc = {{"objects", Json::array({Json{{"template", path}}})}};
      for (GameObject* r : builder.Build(doc, "scenes/uses.json")) world.FinishConstruction(r);
    };
  };
  const std::function<void(const std::string&)> controller = [](const std::string& p) { AnimatorController::Load(p); };
  const std::function<void(const std::string&)> inputMap = [](const std::string& p) { InputMap::Load(p); };
  const std::function<void(const std::string&)> physics = [](const std::string& p) { CollisionMatrix::Load(p); };
  const std::function<void(const std::string&)> sound = [](const std::string& p) { LoadSoundRecipe(p); };
  const std::function<void(const std::string&)> material = [](const std::string& p) { LoadMaterialFile(p); };
  const std::function<void(const std::string&)> timeline = [](const std::string& p) { TimelineAsset::Load(p); };

  // Left open inside the states array. Each controller case adds one state and then closes states,
  // layer, layers and document with "]}]}".
  const std::string stateA = R"({"parameters": [], "layers": [{"name": "Base", "states": [)";
  struct Case {
    const char* loader;
    // The text is written to path before load runs, and load reads that same path.
    std::string path, text;
    std::function<void()> load;
    std::vector<std::string> expect;  // every one appears in the message
  };
  const Case cases[] = {
      // scenes
      {"scene", "scenes/a.json", R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})", scene("scenes/a.json"),
       {"scenes/a.json:1:", "objects[0].position[1]", "out of range"}},
      {"scene", "scenes/b.json", R"({"objects": [{"name": 5}]})", scene("scenes/b.json"),
       {"scenes/b.json", "object '?'", "'name' must be a string"}},
      {"scene", "scenes/c.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"slot": "x", "gen": 1}, "component": "Button", "method": "Press"}]}}]}]})",
       scene("scenes/c.json"), {"scenes/c.json", "object 'A'", "field 'Button.onClick'", "\"slot\" and \"gen\""}},
      // templates
      {"template", "templates/a.json", R"({"objects": [{"name": "T", "scale": [0, 1e400, 0]}]})",
       instance("templates/a.json"), {"templates/a.json:1:", "objects[0].scale[1]", "out of range"}},
      {"template", "templates/b.json", R"({"objects": [{"name": "T", "children": [{"name": 5}]}]})",
       instance("templates/b.json"), {"templates/b.json", "object 'T/?'", "'name' must be a string"}},
      {"template", "templates/c.json",
       R"({"objects": [{"name": "T", "components": [{"type": "FixedJoystick", "fields": {"handle": {"slot": [1], "gen": 0}}}]}]})",
       instance("templates/c.json"), {"templates/c.json", "object 'T'", "field 'FixedJoystick.handle'", "\"slot\" and \"gen\""}},
      // UI layouts
      {"ui", "ui/a.json", R"({"objects": [{"name": "HUD", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 1e400]}}]}]})",
       instance("ui/a.json"), {"ui/a.json:1:", "objects[0].components[0].fields.anchoredPosition[1]", "out of range"}},
      {"ui", "ui/b.json", R"({"objects": [{"name": "HUD", "children": [{"name": {"text": "Go"}}]}]})",
       instance("ui/b.json"), {"ui/b.json", "object 'HUD/?'", "'name' must be a string"}},
      {"ui", "ui/c.json",
       R"({"objects": [{"name": "HUD", "components": [{"type": "Slider", "fields": {"fillRect": {"slot": null, "gen": 0}}}]}]})",
       instance("ui/c.json"), {"ui/c.json", "object 'HUD'", "field 'Slider.fillRect'", "\"slot\" and \"gen\""}},
      // animator controllers
      {"controller", "animators/a.json", stateA + R"({"name": "A", "motion": "c", "speed": [0, 1e400, 0]}]}]})",
       [&] { controller("animators/a.json"); }, {"animators/a.json:1:", "out of range"}},
      {"controller", "animators/b.json", stateA + R"({"name": 5, "motion": "c"}]}]})",
       [&] { controller("animators/b.json"); }, {"animators/b.json", "layer \"Base\": states[0]", "\"name\" must be a non-empty string"}},
      // the input map
      {"input", "input/a.json", R"({"axes": {"Horizontal": {"sensitivity": [0, 1e400, 0]}}})",
       [&] { inputMap("input/a.json"); }, {"input/a.json:1:", "out of range"}},
      {"input", "input/b.json", R"({"buttons": {"Jump": [5]}})", [&] { inputMap("input/b.json"); },
       {"input/b.json", "button 'Jump'", "expected a control name"}},
      // collision layers
      {"physics", "physics/a.json", R"({"ignore": [[0, 1e400, 0]]})", [&] { physics("physics/a.json"); },
       {"physics/a.json:1:", "ignore[0][1]", "out of range"}},
      {"physics", "physics/b.json", R"({"ignore": [["Water", 5]]})", [&] { physics("physics/b.json"); },
       {"physics/b.json", "ignore[0]", "expected a pair of layer names"}},
      // sound recipes
      {"sound", "sounds/a.json", R"({"length": 1, "layers": [{"wave": "sine", "frequency": [0, 1e400, 0]}]})",
       [&] { sound("sounds/a.json"); }, {"sounds/a.json:1:", "layers[0].frequency[1]", "out of range"}},
      {"sound", "sounds/b.json", R"({"length": 1, "name": 5})", [&] { sound("sounds/b.json"); },
       {"sounds/b.json", "'name': expected a string"}},
      // materials
      {"material", "materials/a.json", R"({"color": [0, 1e400, 0]})", [&] { material("materials/a.json"); },
       {"materials/a.json:1:", "color[1]", "out of range"}},
      {"material", "materials/b.json", R"({"texture": 5})", [&] { material("materials/b.json"); },
       {"materials/b.json", "texture", "expected a texture path"}},
      // timelines
      {"timeline", "timelines/a.json", R"({"tracks": [{"name": "A", "type": "Activation", "clips": [{"start": 1e400}]}]})",
       [&] { timeline("timelines/a.json"); }, {"timelines/a.json:1:", "out of range"}},
      {"timeline", "timelines/b.json", R"({"tracks": [{"name": "Cam", "type": "Transform", "position": [[0, [0, "up", 0]]]}]})",
       [&] { timeline("timelines/b.json"); }, {"timelines/b.json", "track \"Cam\": position[0]", "each of x, y, z must be a number"}},
  };
  // The cases share one world, so it has to be empty again after each of them or a leftover would
  // be blamed on the next.
  for (const Case& c : cases) {
    Write(c.path, c.text);
    std::string msg;
    try {
      c.load();
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.loader << " took " << c.text;
    } catch (const UnexpectedValueError& e) {
      // Handlers are tried in order, so this one stands before DataError to keep a fallback
      // refusal from passing as a proper one. An exception of another type, such as the JSON
      // library's own, matches neither handler and fails the test.
      ADD_FAILURE() << c.loader << ": refused by the safety net, not by a check of its own: " << e.what();
    } catch (const DataError& e) {
      msg = e.what();
    }
    // The parts are searched for one by one, so their order and the words between them are free to
    // change.
    for (const std::string& part : c.expect)
      EXPECT_NE(msg.find(part), std::string::npos)
          << c.loader << ": missing '" << part << "' in: " << msg << "\nfor: " << c.text;
    EXPECT_TRUE(world.AllGameObjects().empty()) << c.loader << ": a refused file leaves no object: " << c.text;
  }
}

}  // namespace
}  // namespace engine::testing
