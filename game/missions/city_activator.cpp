/*
 * Turns on the object in `Environment` once, in Awake; an empty reference is skipped and nothing
 * else happens.
 */
#include "game/missions/city_activator.h"

#include "engine/core/game_object.h"

namespace game {
using namespace engine;

void CityActivator::Reflect(TypeBuilder<CityActivator>& t) {
  t.base<Behaviour>().field("Environment", &CityActivator::Environment);
}

void CityActivator::Awake() {
  if (GameObject* go = Environment.get()) go->SetActive(true);
}

}  // namespace game
