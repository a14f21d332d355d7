#pragma once
// AIBehaviour: what a person on foot who reacts to the hero is doing. Its disposition is chosen
// once at creation (`aggressionProbability` in 10 aggressive, and of those `armedProbability`
// in 10 start with a random gun); every frame it picks fists or a gun through the person's
// weapon manager and melee system. A `Normal` person never attacks; an `Aggressive` one closes
// in (`RunTowards`) and attacks (`Insane`): punches inside `minDistanceForMeleeAttack`, shoots
// inside `minDistanceForWeaponAttack` when it carries a gun. A person counts as armed with more
// than one carried weapon (bare hands and a gun). Without a target there is no distance, and
// an aggressive person does nothing that frame. Once the person is dead (its NPCHealthManager)
// it puts its gun away and decides nothing more.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "game/city/distance_cleanup.h"
#include "game/city/npc_health_manager.h"
#include "game/hero/melee_combat_system.h"
#include "game/weapons/weapon_manager.h"
#include "kit/vehicle_driver.h"

namespace game {

enum class AgentBehaviour { Aggressive = 0, Normal = 1 };
enum class AgentState { Normal = 0, RunTowards = 1, Insane = 2 };

class AIBehaviour : public engine::Behaviour, public kit::VehicleDriver {
 public:
  static void Reflect(engine::TypeBuilder<AIBehaviour>& t);

  int aggressionProbability = 0;  // in 10
  int armedProbability = 0;       // in 10, of the aggressive
  AgentBehaviour agentBehaviour = AgentBehaviour::Normal;
  AgentState agentCurrentState = AgentState::Normal;
  engine::Ref<engine::Transform> target;
  float minDistanceForWeaponAttack = 10;  // metres
  float minDistanceForMeleeAttack = 1.5f;

 private:
  engine::Ref<MeleeCombatSystem> meleeCombat;
  engine::Ref<WeaponManager> weaponManager;
  engine::Ref<DistanceCleanup> destroyScript;  // fetched at creation, not used further

 public:
  // Normal with true, Insane with false (scene events).
  void UpdateAgentState(bool _normal);

  void Awake() override;
  void Update() override;
  // The vehicle it drove is no longer driven: out it gets, and it goes for the hero (Insane).
  void AbandonVehicle() override { agentCurrentState = AgentState::Insane; }

  // More than one carried weapon: bare hands and at least one gun.
  bool Armed() const;
  // The distance at which an approaching person stops: its weapon distance, or for an unarmed
  // one its melee distance, so that it comes close enough to punch.
  float StopDistance() const;
  // Alive, or without a health of its own.
  bool Alive() const;

 private:
  void Normal();
  void RunTowards();
  void MeleeAttack();
  void WeaponAttack();
  void Hands(bool attack);

  engine::Ref<NPCHealthManager> health_;
  bool disarmed_ = false;  // put its gun away at death
};

}  // namespace game
