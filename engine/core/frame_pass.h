#pragma once
// FramePass: the components one per-frame hook (FixedUpdate, Update or LateUpdate) is called
// on, in creation order. A component is on the list only while it is switched on and its type
// has the hook, so a pass never visits scenery or anything else with nothing to do.
//
// Callbacks may switch components on and off while the pass runs: a removal only clears the
// entry, an addition waits in a queue, and both are folded in before the next walk.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/checks.h"

namespace engine {

class Component;

class FramePass {
 public:
  explicit FramePass(int which) : which_(which) {}
  FramePass(const FramePass&) = delete;
  FramePass& operator=(const FramePass&) = delete;

  void Add(Component& c);
  void Remove(Component& c);

  // Calls f on every entry that was on the list when the walk began and is still on it.
  template <class F>
  void ForEach(F&& f) {
    Settle();
    WalkGuard walk(walkers_);
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = items_[i]) f(*c);
  }

  size_t size() const { return items_.size() - holes_ + queued_.size(); }
  void Clear();

 private:
  void Settle();  // folds queued additions and cleared entries in; never during a walk

  int which_;                      // index into the component's slots
  std::vector<Component*> items_;  // creation order; null where removed since the last Settle
  std::vector<Component*> queued_;
  size_t holes_ = 0;
  int walkers_ = 0;
};

}  // namespace engine
