/*
 * Registers the members of CharacterComponents with the engine's reflection under their own names,
 * so a template can fill them by name. The includes supply the full classes that the header only
 * forward-declares.
 */
#include "game/vehicles/character_components.h"

#include "game/city/ai_agent.h"
#include "game/hero/gliding_system.h"
#include "game/hero/grapple_system.h"
#include "game/hero/ik.h"
#include "game/hero/melee_combat_system.h"
#include "game/hero/other_inputs.h"
#include "game/hero/third_person_character.h"
#include "game/hero/third_person_user_control.h"
#include "game/hero/wall_crawling_system.h"
#include "game/weapons/weapon_manager.h"

namespace game {

// No base is registered, because this is a plain struct that DriveVehicle holds by value as its
// `characterComponents` field. A part added to the struct needs a line here to be fillable, and
// one in DriveVehicle::ComponentsStatus to be switched.
void CharacterComponents::Reflect(engine::TypeBuilder<CharacterComponents>& t) {
  t.field("myRigidbody", &CharacterComponents::myRigidbody)
      .field("myCollider", &CharacterComponents::myCollider)
      .field("myNavMeshObstacle", &CharacterComponents::myNavMeshObstacle)
      .field("myThirdPersonCharacter", &CharacterComponents::myThirdPersonCharacter)
      .field("myThirdPersonUserControl", &CharacterComponents::myThirdPersonUserControl)
      .field("otherInputs", &CharacterComponents::otherInputs)
      .field("glidingSystem", &CharacterComponents::glidingSystem)
      .field("grapplingSystem", &CharacterComponents::grapplingSystem)
      .field("wallCrawlingSystem", &CharacterComponents::wallCrawlingSystem)
      .field("weaponManager", &CharacterComponents::weaponManager)
      .field("ik", &CharacterComponents::ik)
      .field("meleeCombat", &CharacterComponents::meleeCombat)
      .field("agent", &CharacterComponents::agent);
}

}  // namespace game
