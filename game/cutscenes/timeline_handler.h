#pragma once
// TimelineHandler: on a character. While a timeline drives the character, IsTimeLine(true)
// takes its animator controller away (the timeline's clips pose it over the bind pose);
// IsTimeLine(false) gives it `AnimatorController` back. Ignored while the character is
// inactive.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace game {

class TimelineHandler : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<TimelineHandler>& t);

  engine::AssetRef<engine::AnimatorController> AnimatorController;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::Collider> collider;    // not used further
  engine::Ref<engine::Rigidbody> rigidbody;  // not used further

  void IsTimeLine(bool timeline);

  void Awake() override;
};

}  // namespace game
