/*
 * Keeps the instance that `GameControl::manager` resolves to: Awake fills an empty cache,
 * OnDestroy clears it, and the lookup searches the world only when it is empty.
 */
#include "kit/game_control.h"

#include "engine/core/world.h"

namespace kit {
using namespace engine;

namespace {
Ref<GameControl>& Cached() {
  static Ref<GameControl> cached;
  return cached;
}
}  // namespace

GameControl::Manager GameControl::manager;

GameControl* GameControl::Manager::get() const {
  Ref<GameControl>& cached = Cached();
  if (!cached) {
    World* w = World::CurrentOrNull();
    cached = w ? w->FindObjectOfType<GameControl>() : nullptr;
  }
  return cached.get();
}

void GameControl::Reflect(TypeBuilder<GameControl>& t) {
  t.base<Behaviour>().field("controlMode", &GameControl::controlMode).field("getInVehicle", &GameControl::getInVehicle);
}

void GameControl::Awake() {
  if (!Cached()) Cached() = this;
}

void GameControl::OnDestroy() {
  // Destroying a duplicate must not clear the entry of the instance in use.
  if (Cached() == this) Cached().Reset();
}

}  // namespace kit
