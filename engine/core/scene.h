#pragma once
// Scenes, the build list and scene loading.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

struct Scene {
  int handle = 0;
  std::string name;
  int buildIndex = -1;  // -1 for scenes not in the build list
  bool isLoaded = true;
  // True while a scene load takes this scene away: its objects' OnDisable and OnDestroy can
  // tell that from an ordinary Destroy (a warhead does not explode as its level goes).
  bool isUnloading = false;
};

struct BuildEntry {
  int buildIndex = 0;
  std::string name;
  std::string path;  // content-relative file
};

// Where scenes come from (the JSON scene files of content/). Implemented by the data layer.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual const std::vector<BuildEntry>& BuildList() const = 0;
  // Builds every object of the scene into `sceneHandle`, constructed but not yet active.
  // Throws on bad data; nothing of the scene may remain in the world then.
  virtual void Build(World& world, int sceneHandle, const BuildEntry& entry) = 0;
  // An asynchronous load calls this once per frame until it returns true, reporting how far
  // it got in `progress` (0..0.9). `state` is the source's own, kept between calls. Throws
  // like Build. By default everything happens in one call.
  virtual bool BuildStep(World& world, int sceneHandle, const BuildEntry& entry, std::shared_ptr<void>& state,
                         float& progress) {
    (void)state;
    Build(world, sceneHandle, entry);
    progress = 0.9f;
    return true;
  }
};

// A scene load in progress. progress stops at 0.9 until the new scene is activated;
// isDone is true once it is the active scene (or the load failed).
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;

 private:
  friend class World;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  // Loads replace every loaded scene (objects kept alive excepted) at the end of the frame.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  // Null when the scene is not in the build list.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene GetActiveScene();
  static int sceneCountInBuildSettings();
  static int sceneCount();  // loaded scenes
};

}  // namespace engine
