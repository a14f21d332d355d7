/*
 * Puts the static settings store and log into test mode, then builds objects in one World and
 * advances it by a fixed frame time. Log echo stays off until the destructor turns it back on.
 */
#include "engine/testing/test_world.h"

#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "engine/prefs/player_prefs.h"
#include "engine/reflect/type_registry.h"

namespace engine::testing {

TestWorld::TestWorld(float frameTime) : frameTime_(frameTime) {
  RegisterCoreTypes();
  RegisterDataTypes();
  PlayerPrefs::UseMemoryOnly();
  LogSink::SetEcho(false);
  LogSink::Clear();
}

TestWorld::~TestWorld() { LogSink::SetEcho(true); }

GameObject* TestWorld::Create(const std::string& name, Transform* parent) {
  GameObject* go = world_.CreateGameObject(name);
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

std::vector<GameObject*> TestWorld::Load(const std::string& json, const std::string& fileName) {
  SceneBuilder builder(world_, world_.activeSceneHandle());
  std::vector<GameObject*> roots = builder.Build(SceneBuilder::Parse(json, fileName), fileName);
  for (GameObject* r : roots) world_.FinishConstruction(r);
  return roots;
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_.Step(frameTime_);
}

void TestWorld::StepSeconds(float seconds) {
  // The 1e-4 keeps a quotient that rounding left just above a whole number from adding a frame;
  // 0.12 s at 0.05 s per frame is 2.4, so 3 frames.
  int frames = static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f));
  Step(std::max(frames, 0));
}

}  // namespace engine::testing
