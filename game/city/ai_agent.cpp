/*
 * Each frame casts the feelers, turns the body away from what they hit, then gives the character
 * mover a direction relative to the hero. The two halves meet in updateRotation, which lets the
 * mover turn the body only when every feeler is clear.
 */
#include "game/city/ai_agent.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace game {
using namespace engine;

void AIAgent::Reflect(TypeBuilder<AIAgent>& t) {
  t.base<Behaviour>()
      .field("rayLength", &AIAgent::rayLength)
      .field("maxAngle", &AIAgent::maxAngle)
      .field("detectableLayers", &AIAgent::detectableLayers)
      .field("turnSpeed", &AIAgent::turnSpeed)
      .field("player", &AIAgent::player);
}

void AIAgent::Awake() {
  character = GetComponent<ThirdPersonCharacter>();
  aiBehaviour = GetComponent<AIBehaviour>();
}

Vec3 AIAgent::DirectionFormAngle(float _angle) const {
  // The factor converts degrees to radians. A heading of 90 with `_angle` 0 gives (1, 0, 0).
  float y = (transform()->eulerAngles().y + _angle) * 0.017453292f;
  return Vec3(std::sin(y), 0, std::cos(y));
}

bool AIAgent::Feel(float angle, float length) const {
  RaycastHit hit;
  Vec3 origin = transform()->position() + Vec3(0, kFeelerHeight, 0);
  return Physics::Raycast(origin, DirectionFormAngle(angle), hit, length, detectableLayers);
}

void AIAgent::Update() {
  if (AIBehaviour* behaviour = aiBehaviour.get(); behaviour && !behaviour->Alive()) return;  // the dead lie still
  // Repeated each frame until a hero is found, so the hero may appear later than this person.
  if (!player)
    if (GameObject* hero = world().FindWithTag("Player")) player = hero->transform();

  frontRayHit = Feel(0, kFrontReach * rayLength);
  rightSideRayHit = Feel(maxAngle, rayLength) || Feel(0.5f * maxAngle, rayLength);
  leftSideRayHit = Feel(-maxAngle, rayLength) || Feel(-0.5f * maxAngle, rayLength);

  const float turn = turnSpeed * Time::deltaTime();
  bool updateRotation = false;
  if (leftSideRayHit) {
    // The left side is tested first, so left and front together turn right. With all three blocked
    // the heading is held.
    if (!(frontRayHit && rightSideRayHit)) transform()->Rotate(Vec3(0, turn, 0), Space::World);
  } else if (frontRayHit || rightSideRayHit) {
    transform()->Rotate(Vec3(0, -turn, 0), Space::World);
  } else {
    updateRotation = true;
  }

  ThirdPersonCharacter* mover = character.get();
  AIBehaviour* behaviour = aiBehaviour.get();
  Transform* hero = player.get();
  if (!mover) return;
  if (!behaviour || !hero) {  // nobody to go to or flee from: stand
    moveDir = Vec3(0.0f);
    mover->Move(Vec3(0.0f), false, false, false, false, false);
    return;
  }

  const Vec3 v = hero->position() - transform()->position();
  const bool aggressive = behaviour->agentBehaviour == AgentBehaviour::Aggressive;
  const bool calm = behaviour->agentCurrentState == AgentState::Normal;
  const bool approaching = aggressive && !calm;
  // Everyone not approaching heads away, calm people at a walk. The factor 100 only lifts the
  // length above the stop distance: a hero 0.5 m away gives 50, which passes a stop of 10. The
  // direction is normalized later, so speed is unaffected.
  moveDir = approaching ? v : -100.0f * v;
  const bool isWalking = calm;

  const float stop = approaching ? behaviour->StopDistance() : behaviour->minDistanceForWeaponAttack;
  const float length = glm::length(moveDir);
  if (length > stop) {
    // Avoids dividing by zero when both stand on the same point.
    Vec3 direction = length > 0.00001f ? moveDir / length : Vec3(0.0f);
    mover->Move(direction, false, false, false, updateRotation, isWalking);
  } else {
    mover->Move(Vec3(0.0f), false, false, false, false, false);
  }
}

}  // namespace game
