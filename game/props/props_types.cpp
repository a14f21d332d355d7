/*
 * Makes the prop components known to the type registry under the names that scene data uses.
 */
#include "game/props/props_types.h"

#include "engine/reflect/type_registry.h"
#include "game/props/play_area.h"
#include "game/props/training_dummy.h"

namespace game {

void RegisterPropsTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<TrainingDummy>("TrainingDummy");
  r.Register<PlayArea>("PlayArea");
}

}  // namespace game
