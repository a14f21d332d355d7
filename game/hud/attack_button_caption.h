#pragma once
// AttackButtonCaption: the on-screen attack button ("Fire3") punches with bare hands and
// shoots with a gun in hand; its caption says which, from the hero's animator bool
// "isHoldingWeapon".
//
// Scene form (on the button): {"type": "AttackButtonCaption", "fields": {
//   "caption": {"ref": "attackButtonLabel", "component": "Text"}, "handsText": "PUNCH", "gunText": "SHOOT"}}
// The hero is the active object tagged "Player".
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object_index.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/text.h"

namespace game {

class AttackButtonCaption : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<AttackButtonCaption>& t);

  engine::Ref<engine::Text> caption;
  std::string handsText = "PUNCH";
  std::string gunText = "SHOOT";

  void LateUpdate() override;

 private:
  engine::Ref<engine::Animator> heroAnimator;
  const engine::TaggedObjects* players_ = nullptr;  // the world's list of "Player" objects
};

}  // namespace game
