#include "game/game_types.h"

#include "engine/audio/audio_source.h"
#include "engine/data/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/image.h"
#include "game/shell/shell_types.h"
#include "kit/player_camera.h"

namespace game {

void RegisterAllTypes() {
  engine::RegisterCoreTypes();
  engine::RegisterDataTypes();
  engine::RegisterAudioTypes();
  engine::RegisterUiTypes();
  kit::RegisterKitTypes();
  RegisterShellTypes();
}

}  // namespace game
