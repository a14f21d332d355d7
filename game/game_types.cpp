#include "game/game_types.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/data/instantiate.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/fx_types.h"
#include "engine/nav/nav_registration.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_registration.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/timeline/playable_director.h"
#include "engine/ui/image.h"
#include "game/ads/ads_types.h"
#include "game/city/city_types.h"
#include "game/cutscenes/cutscenes_types.h"
#include "game/hero/hero_types.h"
#include "game/hud/hud_types.h"
#include "game/missions/missions_types.h"
#include "game/props/props_types.h"
#include "game/shell/shell_types.h"
#include "game/vehicles/vehicles_types.h"
#include "game/weapons/weapons_types.h"
#include "kit/game_control.h"
#include "kit/player_camera.h"
#include "sdk/ad_screen.h"

namespace game {

namespace {
// Beams (the hero's laser) end at the first solid surface in front of them; the hero's own
// body, which the beam starts inside, does not stop them.
float BeamLength(const engine::Vec3& origin, const engine::Vec3& direction, float maxDistance) {
  using engine::LayerMask;
  // Looked up per call: the layer names are loaded with the content, after registration.
  uint32_t through = LayerMask::GetMask({"Player", "UI", "Trigger"}).value;
  uint32_t mask = engine::Physics::kDefaultRaycastLayers.value & ~through;
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(origin, direction, hit, maxDistance, LayerMask(mask),
                               engine::QueryTriggerInteraction::Ignore))
    return hit.distance;
  return maxDistance;
}
}  // namespace

void RegisterAllTypes() {
  engine::RegisterCoreTypes();
  engine::RegisterDataTypes();
  engine::RegisterAudioTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterNavTypes();
  engine::RegisterAnimTypes();
  engine::RegisterUiTypes();
  engine::RegisterTimelineTypes();
  engine::RegisterFxTypes();
  engine::RegisterRenderTypes();
  kit::RegisterKitTypes();
  sdk::RegisterSdkTypes();
  RegisterAdsTypes();
  RegisterShellTypes();
  RegisterHudTypes();
  RegisterHeroTypes();
  RegisterPropsTypes();
  RegisterWeaponsTypes();
  RegisterCityTypes();
  RegisterVehiclesTypes();
  RegisterMissionsTypes();
  RegisterCutscenesTypes();
  engine::FxSystem::SetBeamRaycaster(BeamLength);
}

}  // namespace game
