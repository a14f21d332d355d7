/*
 * Keeps a per-world list of animators and advances them once per Animate call. Add ignores
 * duplicates and appends, which fixes the update order, while dead references are swept out by
 * both Remove and Animate.
 */
#include "engine/anim/animator_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Of(World& world) {
  auto* s = world.GetSubsystem<AnimatorSystem>();
  return s ? *s : *world.AddSubsystem<AnimatorSystem>();
}

void AnimatorSystem::Add(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.emplace_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return a == animator || !a; });
}

void AnimatorSystem::Animate(float dt) {
  // Events and callbacks may enable, disable or destroy animators: run over a copy.
  std::vector<Ref<Animator>> list = animators_;
  for (const Ref<Animator>& ref : list) {
    Animator* a = ref.get();
    // A negative speed counts as 0: the animator is still evaluated, with no time passing.
    if (a && !a->IsDestroying() && a->isActiveAndEnabled()) a->Evaluate(dt * std::max(0.0f, a->speed));
  }
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
