#include "game/cutscenes/cutscenes_types.h"

#include "engine/reflect/type_registry.h"
#include "game/cutscenes/cutscene.h"
#include "game/cutscenes/timeline_controller.h"
#include "game/cutscenes/timeline_events.h"
#include "game/cutscenes/timeline_handler.h"
#include "game/cutscenes/timeline_manager.h"

namespace game {

void RegisterCutscenesTypes() {
  engine::RegisterEnum<Cutscene>({{"Intro", Cutscene::Intro}});
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<TimelineManager>("TimelineManager");
  r.Register<TimelineController>("TimelineController");
  r.Register<TimelineEvents>("TimelineEvents");
  r.Register<TimelineHandler>("TimelineHandler");
}

}  // namespace game
