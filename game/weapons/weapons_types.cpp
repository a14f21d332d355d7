#include "game/weapons/weapons_types.h"

#include "engine/reflect/type_registry.h"
#include "game/weapons/bullet.h"
#include "game/weapons/camera_aim_point.h"
#include "game/weapons/gun.h"
#include "game/weapons/warhead_rpg.h"

namespace game {

void RegisterWeaponsTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  r.Register<Gun>("Gun");
  r.Register<Bullet>("Bullet");
  r.Register<WarheadRPG>("WarheadRPG");
  r.Register<CameraAimPoint>("CameraAimPoint");
}

}  // namespace game
