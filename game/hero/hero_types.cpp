#include "game/hero/hero_types.h"

#include "game/hero/player_health_manager.h"
#include "game/hero/third_person_character.h"
#include "game/hero/third_person_user_control.h"

namespace game {

void RegisterHeroTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<PlayerHealthManager>("PlayerHealthManager");
  r.Register<ThirdPersonCharacter>("ThirdPersonCharacter");
  r.Register<ThirdPersonUserControl>("ThirdPersonUserControl");
}

}  // namespace game
