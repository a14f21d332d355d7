/*
 * Keeps a list of components that can change while it is being walked. Each component stores its
 * own position in passSlot_, so Remove needs no search once the component is in items_. Add and
 * Remove only queue or blank entries; Settle, which ForEach runs before walking, does the
 * reordering and renumbering.
 */
#include "engine/core/frame_pass.h"

#include <algorithm>

#include "engine/core/checks.h"
#include "engine/core/component.h"

namespace engine {

namespace {
// Both markers are negative so that they can't collide with a real index into items_.
constexpr int kQueued = -2;
constexpr int kNotListed = -1;
}  // namespace

void FramePass::Add(Component& c) {
  int& slot = c.passSlot_[which_];
  if (slot != kNotListed) return;
  slot = kQueued;
  queued_.push_back(&c);
}

void FramePass::Remove(Component& c) {
  int& slot = c.passSlot_[which_];
  if (slot == kNotListed) return;
  if (slot == kQueued) {
    queued_.erase(std::find(queued_.begin(), queued_.end(), &c));
  } else {
    SKYHOOK_CHECK(static_cast<size_t>(slot) < items_.size() && items_[slot] == &c,
                  "a frame pass entry points at another component");
    // Blanked rather than erased: erasing would shift later entries under a running walk and make
    // their stored slots wrong.
    items_[slot] = nullptr;
    ++holes_;
  }
  slot = kNotListed;
}

void FramePass::Settle() {
  if (holes_ == 0 && queued_.empty()) return;
  SKYHOOK_CHECK(walkers_ == 0, "a frame pass changed while it is walked");
  std::erase(items_, nullptr);
  holes_ = 0;
  if (!queued_.empty()) {
    auto byCreation = [](const Component* a, const Component* b) { return a->creationOrder() < b->creationOrder(); };
    std::sort(queued_.begin(), queued_.end(), byCreation);
    // Marks where two sorted runs meet, so comparing the entries on either side of it shows
    // whether a merge is needed. Orders 2, 5 followed by 3, 9 do need one, since 3 < 5, and become
    // 2, 3, 5, 9.
    const size_t mid = items_.size();
    items_.insert(items_.end(), queued_.begin(), queued_.end());
    queued_.clear();
    // New components usually come last already; an old one switched back on goes to its place.
    if (mid > 0 && byCreation(items_[mid], items_[mid - 1]))
      std::inplace_merge(items_.begin(), items_.begin() + static_cast<long>(mid), items_.end(), byCreation);
  }
  // Erasing and merging both move entries, so each slot is rewritten; this also replaces kQueued
  // with a real index.
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->passSlot_[which_] = static_cast<int>(i);
}

void FramePass::Clear() {
  SKYHOOK_CHECK(walkers_ == 0, "a frame pass changed while it is walked");
  for (Component* c : items_)
    if (c) c->passSlot_[which_] = kNotListed;
  for (Component* c : queued_) c->passSlot_[which_] = kNotListed;
  items_.clear();
  queued_.clear();
  holes_ = 0;
}

}  // namespace engine
