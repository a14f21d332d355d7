/*
 * Matches pickups to weapons by name and removes a pickup the hero has left far behind.
 */
#include "game/weapons/identifiable_gun.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/weapons/weapon_manager.h"

namespace game {
using namespace engine;

void IdentifiableGun::Reflect(TypeBuilder<IdentifiableGun>& t) {
  t.base<Behaviour>()
      .field("weaponName", &IdentifiableGun::weaponName)
      .field("totalBullets", &IdentifiableGun::totalBullets)
      .field("bulletsInCurrentMag", &IdentifiableGun::bulletsInCurrentMag)
      .field("destroyDistance", &IdentifiableGun::destroyDistance)
      .field("playerTransform", &IdentifiableGun::playerTransform);
}

bool IdentifiableGun::Names(const std::string& pickupName, const std::string& weaponObjectName) {
  if (pickupName.empty() || WeaponManager::IsBareHandsName(weaponObjectName)) return false;
  // Case-sensitive and one-way: "Pistol" matches an object named "PistolGold", but "PistolGold"
  // does not match "Pistol".
  return weaponObjectName.find(pickupName) != std::string::npos;
}

void IdentifiableGun::Update() {
  // The search repeats each frame until a hero is found, then the reference is reused. Until then
  // the pickup stays, however far away it lies.
  if (!playerTransform)
    if (GameObject* hero = GameObject::FindWithTag("Player")) playerTransform = hero->transform();
  Transform* hero = playerTransform.get();
  if (!hero) return;
  if (math::Distance(transform()->position(), hero->position()) > destroyDistance) world().Destroy(gameObject());
}

}  // namespace game
