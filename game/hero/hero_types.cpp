/*
 * Enters the hero's component classes in the engine's shared type registry, each under a string
 * spelled like its class, with the headers above supplying the class definitions that the Register
 * calls name as template arguments.
 */
#include "game/hero/hero_types.h"

#include "game/hero/player_health_manager.h"
#include "game/hero/third_person_character.h"
#include "game/hero/third_person_user_control.h"
#include "game/hero/other_inputs.h"
#include "game/hero/player_effects.h"
#include "game/hero/ik.h"
#include "game/hero/button_events_assign.h"
#include "game/hero/grapple_system.h"
#include "game/hero/grappling_rope.h"
#include "game/hero/gliding_system.h"
#include "game/hero/wall_crawling_system.h"
#include "game/hero/laser_attack.h"
#include "game/hero/melee_combat_system.h"
#include "game/hero/crosshair.h"

namespace game {

void RegisterHeroTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  // The string is a literal of its own: renaming a class in C++ does not change the registered
  // name, so code or data that looks a type up by name depends on the spelling here.
  r.Register<PlayerHealthManager>("PlayerHealthManager");
  r.Register<ThirdPersonCharacter>("ThirdPersonCharacter");
  r.Register<ThirdPersonUserControl>("ThirdPersonUserControl");
  r.Register<OtherInputs>("OtherInputs");
  r.Register<PlayerEffects>("PlayerEffects");
  r.Register<IK>("IK");
  r.Register<ButtonEventsAssign>("ButtonEventsAssign");
  r.Register<GrappleSystem>("GrappleSystem");
  r.Register<Crosshair>("Crosshair");
  r.Register<GrapplingRope>("GrapplingRope");
  r.Register<GlidingSystem>("GlidingSystem");
  r.Register<WallCrawlingSystem>("WallCrawlingSystem");
  r.Register<LaserAttack>("LaserAttack");
  r.Register<MeleeCombatSystem>("MeleeCombatSystem");
}

}  // namespace game
