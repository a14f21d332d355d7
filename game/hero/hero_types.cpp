#include "game/hero/hero_types.h"

#include "game/hero/player_health_manager.h"

namespace game {

void RegisterHeroTypes() { engine::TypeRegistry::Get().Register<PlayerHealthManager>("PlayerHealthManager"); }

}  // namespace game
