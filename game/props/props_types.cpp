/*
 * Enters the prop components in the shared type registry. The strings are the names scenes give as
 * "type", so changing one breaks the scenes that use it, while renaming a C++ class does not.
 */
#include "game/props/props_types.h"

#include "engine/reflect/type_registry.h"
#include "game/props/add_ids.h"
#include "game/props/fan.h"
#include "game/props/generate_colliders.h"
#include "game/props/new_behaviour_script.h"
#include "game/props/play_area.h"
#include "game/props/training_dummy.h"

namespace game {

void RegisterPropsTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<TrainingDummy>("TrainingDummy");
  r.Register<PlayArea>("PlayArea");
  r.Register<Fan>("Fan");
  r.Register<GenerateColliders>("GenerateColliders");
  r.Register<NewBehaviourScript>("NewBehaviourScript");
  r.Register<AddIds>("AddIds");
}

}  // namespace game
