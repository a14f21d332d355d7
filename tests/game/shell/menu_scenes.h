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
#include "game/ads/my_ads_manager.h"
#include "game/game_types.h"
#include "sdk/runtime.h"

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
    MyAdsManager::instance.Reset();  // a static: the last test's world is gone
    RegisterAllTypes();
    engine::LoadLayerNames();
    engine::Application::ResetQuit();
    engine::Application::SetPlatform(std::make_unique<engine::RecordingPlatform>());
    tw.world().SetSceneSource(std::make_unique<GameOrderSource>());
    tw.world().LoadSceneNow(*tw.world().FindBuildEntry(scene));
    if (prepare) prepare();
    tw.Step();
  }
  ~MenuScene() { MyAdsManager::instance.Reset(); }
  MenuScene(const MenuScene&) = delete;
  MenuScene& operator=(const MenuScene&) = delete;

  // The ad component on an object of its own, as the first scene of the game brings it, with
  // both networks filled at once (the stand-ins' default profile) and the first network first;
  // stepped until both networks have answered their first loads.
  MyAdsManager* AddAds() {
    engine::GameObject* go = tw.Create("Ads");
    MyAdsManager* ads = go->AddComponent<MyAdsManager>();
    ads->interstitialAdSequence = AdSequence::Admob_Applovin;
    ads->rewardedAdSequence = AdSequence::Admob_Applovin;
    tw.StepSeconds(3);
    return ads;
  }
  // The stand-ins' calls from journal entry `from` on, as "Network call".
  std::vector<std::string> AdCallsSince(size_t from) {
    std::vector<std::string> out;
    const auto& journal = sdk::Runtime::Of(tw.world()).journal();
    for (size_t i = from; i < journal.size(); ++i)
      if (journal[i].kind == "call") out.push_back(journal[i].source + " " + journal[i].name);
    return out;
  }
  size_t AdMark() { return sdk::Runtime::Of(tw.world()).journal().size(); }
  static engine::GameObject* Find(const std::string& id) { return engine::GameObject::Find(id); }
  engine::Scene Active() const { return engine::SceneManager::GetActiveScene(); }
  engine::testing::TestWorld tw;
};

}  // namespace game::testing
