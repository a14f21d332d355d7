/*
 * Each frame this picks between punching, shooting and holding back, and acts only through two
 * sibling components: the melee system's attack flag, and the weapon manager's index followed by
 * Switch. Awake fetches those components and rolls the disposition; Update then checks for death,
 * looks for a target and branches on disposition and state. A branch that changes
 * agentCurrentState does not start the new state's attack until the next frame. Nothing here moves
 * the body: the walking code reads the same state and steers by it.
 */
#include "game/city/ai_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace game {
using namespace engine;

void AIBehaviour::Reflect(TypeBuilder<AIBehaviour>& t) {
  RegisterEnum<AgentBehaviour>({{"Aggressive", AgentBehaviour::Aggressive}, {"Normal", AgentBehaviour::Normal}});
  RegisterEnum<AgentState>(
      {{"Normal", AgentState::Normal}, {"RunTowards", AgentState::RunTowards}, {"Insane", AgentState::Insane}});
  t.base<Behaviour>()
      .field("aggressionProbability", &AIBehaviour::aggressionProbability)
      .field("armedProbability", &AIBehaviour::armedProbability)
      .field("agentBehaviour", &AIBehaviour::agentBehaviour)
      .field("agentCurrentState", &AIBehaviour::agentCurrentState)
      .field("target", &AIBehaviour::target)
      .field("minDistanceForWeaponAttack", &AIBehaviour::minDistanceForWeaponAttack)
      .field("minDistanceForMeleeAttack", &AIBehaviour::minDistanceForMeleeAttack)
      .method("UpdateAgentState", &AIBehaviour::UpdateAgentState);
}

void AIBehaviour::Awake() {
  meleeCombat = GetComponent<MeleeCombatSystem>();
  weaponManager = GetComponent<WeaponManager>();
  destroyScript = GetComponent<DistanceCleanup>();
  health_ = GetComponent<NPCHealthManager>();
  bool armed = false;
  // The integer draw leaves out its upper bound, so it gives 0 to 9. A probability of 3 passes on
  // 0, 1 and 2; 0 never passes and 10 always does.
  if (Random::Range(0, 10) < aggressionProbability) {
    agentBehaviour = AgentBehaviour::Aggressive;
    armed = Random::Range(0, 10) < armedProbability;
  } else {
    agentBehaviour = AgentBehaviour::Normal;
  }
  if (WeaponManager* weapons = weaponManager.get()) weapons->setectRandomWeaponOnStart = armed;
}

// Changes the state but not the disposition, so a Normal person given false still does not attack:
// Update sends it to RunTowards, which keeps its hands empty.
void AIBehaviour::UpdateAgentState(bool _normal) {
  agentCurrentState = _normal ? AgentState::Normal : AgentState::Insane;
}

bool AIBehaviour::Armed() const {
  const WeaponManager* weapons = weaponManager.get();
  return weapons && weapons->equippedWeapons.size() > 1;
}

float AIBehaviour::StopDistance() const {
  return Armed() ? minDistanceForWeaponAttack : minDistanceForMeleeAttack;
}

bool AIBehaviour::Alive() const {
  const NPCHealthManager* health = health_.get();
  return !health || health->alive();
}

void AIBehaviour::Update() {
  if (!Alive()) {
    // The dead neither punch nor shoot: an automatic gun left in the hand would go on firing.
    if (!disarmed_) Hands(false);
    disarmed_ = true;
    return;
  }
  // Repeated on every living frame while the target is empty, so a hero who appears later is still
  // found.
  if (!target)
    if (GameObject* hero = world().FindWithTag("Player")) target = hero->transform();

  if (agentBehaviour == AgentBehaviour::Normal) {
    if (agentCurrentState == AgentState::Normal)
      Normal();
    else
      RunTowards();
    return;
  }

  // Update never leaves this state by itself. An aggressive person stays idle until
  // UpdateAgentState(false), AbandonVehicle or another writer changes it.
  if (agentCurrentState == AgentState::Normal) return Normal();
  Transform* hero = target.get();
  if (!hero) return;  // no target, no distance: nothing to decide
  const float d = math::Distance(transform()->position(), hero->position());
  const bool armed = Armed();
  if (agentCurrentState == AgentState::Insane) {
    // With the default distances, 1.2 m means a punch and 6 m a shot if armed; 12 m, or 6 m
    // without a gun, goes back to running.
    if (d < minDistanceForMeleeAttack)
      MeleeAttack();
    else if (d < minDistanceForWeaponAttack && armed)
      WeaponAttack();
    else
      agentCurrentState = AgentState::RunTowards;
    return;
  }
  // RunTowards
  if (d > minDistanceForWeaponAttack) {
    RunTowards();
  } else if (d < minDistanceForMeleeAttack) {
    agentCurrentState = AgentState::Insane;
  } else if (d < minDistanceForWeaponAttack) {
    // An unarmed person has to stay in RunTowards here: as Insane it could not attack at this
    // range, and the next frame would send it back.
    if (armed) agentCurrentState = AgentState::Insane;
    RunTowards();
  }
}

void AIBehaviour::Hands(bool attack) {
  if (MeleeCombatSystem* melee = meleeCombat.get()) melee->attack = attack;
  if (WeaponManager* weapons = weaponManager.get()) {
    weapons->index = 0;
    weapons->Switch();
  }
}

void AIBehaviour::Normal() { Hands(false); }
void AIBehaviour::RunTowards() { Hands(false); }
void AIBehaviour::MeleeAttack() { Hands(true); }

void AIBehaviour::WeaponAttack() {
  if (MeleeCombatSystem* melee = meleeCombat.get()) melee->attack = false;
  WeaponManager* weapons = weaponManager.get();
  // Index 1 means the gun is already out, so Switch runs once on the change and not on every
  // shooting frame.
  if (weapons && weapons->index == 0) {
    weapons->index = 1;
    weapons->Switch();
  }
}

}  // namespace game
