#pragma once
// IdentifiableGun: a weapon pickup lying in the street. It names the weapon (a holder weapon
// matches when its object name contains `weaponName`), carries the rounds the hero gets with
// it, and removes its object once the hero is farther away than `destroyDistance`.
//
// Scene form (on the pickup's root, whose collider is on the "Pickup" layer):
//   {"type": "IdentifiableGun", "fields": {"weaponName": "Pistol", "totalBullets": 36,
//     "bulletsInCurrentMag": 12, "destroyDistance": 400}}
#include <string>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace game {

class IdentifiableGun : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<IdentifiableGun>& t);

  std::string weaponName;
  int totalBullets = 0;
  int bulletsInCurrentMag = 0;
  float destroyDistance = 100;

  void Update() override;

  // Whether a holder weapon of this name is the one this pickup stands for. An empty name
  // stands for nothing, and bare hands are never a pickup's weapon.
  static bool Names(const std::string& pickupName, const std::string& weaponObjectName);

 private:
  engine::Ref<engine::Transform> playerTransform;
};

}  // namespace game
