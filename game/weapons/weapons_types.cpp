/*
 * Binds the weapon component classes to the names the engine's type registry knows them by, in one
 * function that fills the registry.
 */
#include "game/weapons/weapons_types.h"

#include "engine/reflect/type_registry.h"
#include "game/weapons/bullet.h"
#include "game/weapons/camera_aim_point.h"
#include "game/weapons/equipping_and_unequipping.h"
#include "game/weapons/gun.h"
#include "game/weapons/identifiable_gun.h"
#include "game/weapons/pickup_ui_rotator.h"
#include "game/weapons/warhead_rpg.h"
#include "game/weapons/weapon_manager.h"

namespace game {

void RegisterWeaponsTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  // The string is the "type" that scene data gives, as in WeaponManager's scene form, so changing
  // one breaks scenes using it.
  r.Register<Gun>("Gun");
  r.Register<Bullet>("Bullet");
  r.Register<WarheadRPG>("WarheadRPG");
  r.Register<CameraAimPoint>("CameraAimPoint");
  r.Register<WeaponManager>("WeaponManager");
  r.Register<EquippingAndUnequipping>("EquippingAndUnequipping");
  r.Register<IdentifiableGun>("IdentifiableGun");
  r.Register<PickupUIRotator>("PickupUIRotator");
}

}  // namespace game
