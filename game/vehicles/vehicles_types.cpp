#include "game/vehicles/vehicles_types.h"

#include "engine/reflect/type_registry.h"
#include "game/vehicles/heli_audio_manager.h"
#include "game/vehicles/heli_controls.h"
#include "game/vehicles/movement.h"
#include "game/vehicles/rotator.h"

namespace game {

void RegisterVehiclesTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<Rotator>("Rotator");
  r.Register<HeliAudioManager>("HeliAudioManager");
  r.Register<Movement>("Movement");
  r.Register<HeliControls>("HeliControls");
}

}  // namespace game
