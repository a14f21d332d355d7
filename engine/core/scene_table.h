#pragma once
// SceneTable: the world's loaded scenes by handle, which one is active, the one that holds the
// objects kept alive across loads, and where scenes come from (the build list's source).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class SceneTable {
 public:
  SceneTable();  // "DontDestroyOnLoad" and an empty active scene, "Untitled"

  const std::vector<Scene>& scenes() const { return scenes_; }
  Scene* Find(int handle);
  int Add(std::string name, int buildIndex);  // a new handle, never one used before
  void Remove(int handle);

  int active() const { return active_; }
  void SetActive(int handle) { active_ = handle; }
  int dontDestroyOnLoad() const { return ddol_; }

  void SetSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
  SceneSource* source() const { return source_.get(); }
  const BuildEntry* FindBuildEntry(const std::string& name) const;
  const BuildEntry* FindBuildEntry(int buildIndex) const;

 private:
  std::vector<Scene> scenes_;
  std::unique_ptr<SceneSource> source_;
  int active_ = 0;
  int ddol_ = 0;
  int nextHandle_ = 1;
};

}  // namespace engine
