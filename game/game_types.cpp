#include "game/game_types.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/data/instantiate.h"
#include "engine/fx/fx_types.h"
#include "engine/physics/physics_registration.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/ui/image.h"
#include "game/hero/hero_types.h"
#include "game/hud/hud_types.h"
#include "game/shell/shell_types.h"
#include "kit/game_control.h"
#include "kit/player_camera.h"

namespace game {

void RegisterAllTypes() {
  engine::RegisterCoreTypes();
  engine::RegisterDataTypes();
  engine::RegisterAudioTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterAnimTypes();
  engine::RegisterUiTypes();
  engine::RegisterFxTypes();
  engine::RegisterRenderTypes();
  kit::RegisterKitTypes();
  kit::RegisterGameControlTypes();
  RegisterShellTypes();
  RegisterHudTypes();
  RegisterHeroTypes();
}

}  // namespace game
