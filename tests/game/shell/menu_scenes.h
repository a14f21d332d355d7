#pragma once
// The shipped menu scenes in a test world whose build list has the game's order of scenes: the
// menus come from content/, every other scene of the list is an empty stand-in, so a load by
// build index lands on the scene of that index.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/recording_platform.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/data/scene_builder.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "game/game_types.h"

namespace game::testing {

class GameOrderSource : public engine::SceneSource {
 public:
  GameOrderSource() {
    const char* names[] = {"Consent", "MainMenu", "Shell",          "Loading 1",     "LevelSelection", "City",
                           "Loading", "LevelMode", "Loading_Splash", "ModeSelection", "Sandbox"};
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
      const std::string name = names[i];
      const bool menu = name == "MainMenu" || name == "LevelSelection" || name == "ModeSelection";
      entries_.push_back({i, name, menu ? "scenes/" + name + ".json" : ""});
    }
  }
  const std::vector<engine::BuildEntry>& BuildList() const override { return entries_; }
  void Build(engine::World& world, int sceneHandle, const engine::BuildEntry& entry) override {
    if (!entry.path.empty()) json_.Build(world, sceneHandle, entry);
  }

 private:
  std::vector<engine::BuildEntry> entries_;
  engine::JsonSceneSource json_;
};

// A launch on one of the menu scenes in a fresh memory store; `prepare` runs after the scene is
// loaded and before its first frame (stored settings of an earlier run, changes to the scene).
struct MenuScene {
  explicit MenuScene(const std::string& scene, const std::function<void()>& prepare = {}) {
    RegisterAllTypes();
    engine::LoadLayerNames();
    engine::Application::ResetQuit();
    engine::Application::SetPlatform(std::make_unique<engine::RecordingPlatform>());
    tw.world().SetSceneSource(std::make_unique<GameOrderSource>());
    tw.world().LoadSceneNow(*tw.world().FindBuildEntry(scene));
    if (prepare) prepare();
    tw.Step();
  }
  static engine::GameObject* Find(const std::string& id) { return engine::GameObject::Find(id); }
  engine::Scene Active() const { return engine::SceneManager::GetActiveScene(); }
  engine::testing::TestWorld tw;
};

}  // namespace game::testing
