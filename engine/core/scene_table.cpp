/*
 * Keeps the loaded scenes in a plain list searched by handle, and looks up build entries in the
 * current source. Pointers returned by Find point into that list, so a later Add or Remove can
 * invalidate them.
 */
#include "engine/core/scene_table.h"

namespace engine {

SceneTable::SceneTable() {
  // Handles start at 1, so this scene gets 1 and Untitled 2.
  ddol_ = Add("DontDestroyOnLoad", -1);
  active_ = Add("Untitled", -1);
}

Scene* SceneTable::Find(int handle) {
  for (Scene& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

int SceneTable::Add(std::string name, int buildIndex) {
  Scene s;
  s.handle = nextHandle_++;
  s.name = std::move(name);
  s.buildIndex = buildIndex;
  scenes_.push_back(s);
  return s.handle;
}

void SceneTable::Remove(int handle) {
  std::erase_if(scenes_, [&](const Scene& s) { return s.handle == handle; });
}

const BuildEntry* SceneTable::FindBuildEntry(const std::string& name) const {
  if (!source_) return nullptr;
  for (const BuildEntry& e : source_->BuildList())
    if (e.name == name) return &e;
  return nullptr;
}

const BuildEntry* SceneTable::FindBuildEntry(int buildIndex) const {
  if (!source_) return nullptr;
  for (const BuildEntry& e : source_->BuildList())
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

}  // namespace engine
