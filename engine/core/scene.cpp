/*
 * Gives game code static functions over the current world's scenes. A load looks up the build
 * entry, then Request either logs a miss or queues the load with the world, so the new scene isn't
 * there yet when the call returns.
 */
#include "engine/core/scene.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

static std::shared_ptr<AsyncOperation> Request(const BuildEntry* entry, const std::string& what, bool async) {
  // The lookups yield null for an unknown name or index, so the load functions pass their result
  // on unchecked.
  if (!entry) {
    LogError("Scene '" + what + "' couldn't be loaded because it is not in the build list.");
    return nullptr;
  }
  return World::Current().RequestSceneLoad(*entry, async);
}

void SceneManager::LoadScene(const std::string& name) {
  Request(World::Current().FindBuildEntry(name), name, false);
}
void SceneManager::LoadScene(int buildIndex) {
  Request(World::Current().FindBuildEntry(buildIndex), "#" + std::to_string(buildIndex), false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Request(World::Current().FindBuildEntry(name), name, true);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Request(World::Current().FindBuildEntry(buildIndex), "#" + std::to_string(buildIndex), true);
}

Scene SceneManager::GetActiveScene() {
  World& w = World::Current();
  Scene* s = w.FindScene(w.activeSceneHandle());
  // Returns a copy, so later changes in the world don't show in it; handle 0 means no scene was
  // found.
  return s ? *s : Scene{};
}

int SceneManager::sceneCountInBuildSettings() {
  World& w = World::Current();
  return w.sceneSource() ? static_cast<int>(w.sceneSource()->BuildList().size()) : 0;
}

int SceneManager::sceneCount() {
  int n = 0;
  for (const Scene& s : World::Current().scenes())
    if (s.handle != World::Current().dontDestroyOnLoadScene()) ++n;
  return n;
}

}  // namespace engine
