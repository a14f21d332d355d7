#pragma once
// AnimatorSystem: the world's list of enabled Animators, updated in the Animate phase.
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Animator;

class AnimatorSystem : public Subsystem {
 public:
  // The world's animator system, created on first use.
  static AnimatorSystem& Of(World& world);

  void Add(Animator* animator);
  void Remove(Animator* animator);

  // Every enabled animator in the order they were enabled, by scaled time × its speed.
  void Animate(float dt) override;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
