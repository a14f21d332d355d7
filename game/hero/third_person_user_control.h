#pragma once
// ThirdPersonUserControl: turns the movement stick, the sprint and jump buttons and the
// camera into one move request per physics step for the hero's ThirdPersonCharacter.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/hero/third_person_character.h"

namespace game {

class ThirdPersonUserControl : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<ThirdPersonUserControl>& t);

  engine::Ref<ThirdPersonCharacter> m_Character;
  engine::Ref<engine::Transform> m_Cam;
  engine::Vec3 m_CamForward{0.0f};
  engine::Vec3 m_Move{0.0f};
  bool m_Jump = false;
  bool isSprinting = false;
  engine::Ref<engine::Animator> animator;
  float h = 0;
  float v = 0;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace game
