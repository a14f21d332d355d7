#pragma once
// A world for tests: the engine's types registered, stored settings in memory, the log
// captured and quiet, and frames stepped with a fixed time.
#include <string>

#include "engine/core/world.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder.h"

namespace engine::testing {

class TestWorld {
 public:
  // frameTime: the real duration of each stepped frame, in seconds.
  explicit TestWorld(float frameTime = 0.05f);
  ~TestWorld();

  World& world() { return world_; }
  GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  // Builds a document ({"objects": [...]}) into the active scene and activates it.
  std::vector<GameObject*> Load(const std::string& json, const std::string& fileName = "test.json");
  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of real time have passed.
  void StepSeconds(float seconds);
  float frameTime() const { return frameTime_; }

 private:
  float frameTime_;
  World world_;
};

}  // namespace engine::testing
