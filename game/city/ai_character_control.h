#pragma once
// AICharacterControl: a person who walks the navigation mesh. Its NavMeshAgent (on a child)
// plans and steers; the character mover walks the body at half the agent's desired velocity.
// While its AIBehaviour sends it after the hero (an aggressive person running towards or
// insane) it goes to the behaviour's target; otherwise it wanders: whenever the agent has come
// to a stop it picks a random point of the mesh's walkable area (area 0) and walks there.
// A vehicle faster than 10 m/s running into it kills it (Die), as does its death by damage
// when the person's template binds Die to the health's OnDie.
//
// A random point with no mesh near it leaves the current destination and is tried again on a
// later frame; a walker without an agent, a behaviour, a mover or a mesh under it stands.
#include <limits>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/instantiate.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_registry.h"
#include "game/city/ai_behaviour.h"
#include "game/hero/third_person_character.h"

namespace game {

class AICharacterControl : public engine::Behaviour, public engine::ContactListener {
 public:
  static void Reflect(engine::TypeBuilder<AICharacterControl>& t);

  bool doNotMove = false;
  bool handledByExternalScript = false;  // going to the behaviour's target rather than wandering
  engine::Ref<engine::NavMeshAgent> agent;  // found among the children
  engine::Ref<ThirdPersonCharacter> character;
  engine::Ref<engine::Transform> playerRoot;
  std::vector<engine::AssetRef<engine::AudioClip>> deathSoundClips;
  engine::Vec3 minBoundsPoint{0.0f};  // box of the navigation mesh
  engine::Vec3 maxBoundsPoint{0.0f};
  float boundsSize = -std::numeric_limits<float>::infinity();  // its diagonal; negative: not measured
  bool findTarget = false;
  engine::Ref<engine::Animator> animator;
  engine::Ref<AIBehaviour> aiBehaviour;

  // Stopping distances, metres: wandering, and going to a target without a weapon in hand.
  static constexpr float kStoppingDistance = 0.2f;
  // An agent slower than this (m/s) has arrived, or is stuck: it gets a new destination.
  static constexpr float kRestingSpeed = 0.1f;
  // A vehicle moving faster than this (m/s) kills the walker it runs into.
  static constexpr float kDeadlyVehicleSpeed = 10;

  void Start() override;
  void Update() override;

  // Wandering: an agent at rest gets a new destination from GetRandomTargetPoint.
  virtual void MuckAbout();
  // A random point of the mesh's walkable area, within a hundredth of the mesh's size of a point
  // drawn inside the mesh's box; the agent's current destination when there is none so near.
  engine::Vec3 GetRandomTargetPoint();
  // Goes to the behaviour's target: the agent moves the body and heads there.
  void GotoTarget();
  // Bodies of the hierarchy below the person free and colliders on (true), or kinematic and off.
  void DisableRagdoll(bool active);
  // Falls as a ragdoll: the walker, agent and mover stop for good; a death sound plays.
  void Die();

  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  // Measures the mesh's box the first time; false while there is no mesh.
  bool MeasureBounds();
  // The random point, or false when no walkable mesh is near it.
  bool RandomTargetPoint(engine::Vec3& point);
  bool dead_ = false;
};

}  // namespace game
