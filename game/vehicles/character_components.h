#pragma once
// CharacterComponents: the parts of a character that DriveVehicle switches off while the
// character sits in a vehicle and on again when it is out. Filled in the template; any of the
// optional parts may be left out (an officer has no user-input driver and no hero abilities).
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"

namespace game {

class ThirdPersonCharacter;
class ThirdPersonUserControl;
class OtherInputs;
class GlidingSystem;
class GrappleSystem;
class WallCrawlingSystem;
class WeaponManager;
class IK;
class MeleeCombatSystem;
class AIAgent;

struct CharacterComponents {
  static void Reflect(engine::TypeBuilder<CharacterComponents>& t);

  engine::Ref<engine::Rigidbody> myRigidbody;
  engine::Ref<engine::Collider> myCollider;
  engine::Ref<engine::NavMeshObstacle> myNavMeshObstacle;
  engine::Ref<ThirdPersonCharacter> myThirdPersonCharacter;
  engine::Ref<ThirdPersonUserControl> myThirdPersonUserControl;
  engine::Ref<OtherInputs> otherInputs;
  engine::Ref<GlidingSystem> glidingSystem;
  engine::Ref<GrappleSystem> grapplingSystem;
  engine::Ref<WallCrawlingSystem> wallCrawlingSystem;
  engine::Ref<WeaponManager> weaponManager;
  engine::Ref<IK> ik;
  engine::Ref<MeleeCombatSystem> meleeCombat;
  engine::Ref<AIAgent> agent;
};

}  // namespace game
