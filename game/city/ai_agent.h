#pragma once
// AIAgent: moves a person on foot every frame through its character mover, toward the hero or
// away from it as its AIBehaviour says, and steers round obstacles with five feelers cast from
// 0.5 m above its feet: one ahead (1.3 x `rayLength`), and on each side one at `maxAngle` with,
// when that one is clear, a second at half the angle. A wall on the left turns it right at
// `turnSpeed` degrees a second, a wall ahead or on the right turns it left; while it turns the
// mover's own turning is off. An approaching person stops at its stopping distance (its weapon
// distance, or its melee distance when unarmed); a fleeing one runs on. The dead do not move.
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "game/city/ai_behaviour.h"
#include "game/hero/third_person_character.h"

namespace game {

class AIAgent : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<AIAgent>& t);

  float rayLength = 2;  // metres; the front feeler reaches 1.3 times as far
  float maxAngle = 45;  // degrees from the facing direction
  engine::LayerMask detectableLayers;
  float turnSpeed = 180;  // degrees a second

 private:
  engine::Vec3 moveDir{0.0f};
  bool leftSideRayHit = false;
  bool rightSideRayHit = false;
  bool frontRayHit = false;

 public:
  engine::Ref<engine::Transform> player;

 private:
  engine::Ref<AIBehaviour> aiBehaviour;
  engine::Ref<ThirdPersonCharacter> character;

 public:
  void Awake() override;
  void Update() override;

  static constexpr float kFrontReach = 1.3f;   // of rayLength
  static constexpr float kFeelerHeight = 0.5f;  // metres above the person's position

  // For tests and reports.
  bool leftHit() const { return leftSideRayHit; }
  bool rightHit() const { return rightSideRayHit; }
  bool frontHit() const { return frontRayHit; }
  const engine::Vec3& lastMove() const { return moveDir; }

 private:
  // The horizontal unit vector at `_angle` degrees from the person's heading.
  engine::Vec3 DirectionFormAngle(float _angle) const;
  bool Feel(float angle, float length) const;
};

}  // namespace game
