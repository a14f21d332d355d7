#pragma once
// EquippingAndUnequipping: the hero's pickups. Every frame it looks into a sphere round the
// hero for a pickup. A cash pickup (tagged "CashPickup") pays 10 to 49 coins into the stored
// balance at once and disappears. A weapon pickup (an IdentifiableGun), with `autoEquip` on,
// adds the matching weapon of the hero's holder to the carried list with the pickup's rounds;
// a matching weapon already carried is first dropped as a pickup of its own in front of the
// hero. With the carried list full, the hero drops its first carried gun instead and the
// touched pickup stays where it is. The weapon in the hand does not change.
//
// Scene form (on the hero, beside its WeaponManager):
//   {"type": "EquippingAndUnequipping", "fields": {"autoEquip": true, "maxEquippedWeapon": 3,
//     "unequipableWeapons": ["templates/pickups/pistol_pickup.json", ...],
//     "detectionRadius": 0.5, "detectionOffset": [0, 0.5, 0], "detectableLayers": ["Pickup"]}}
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/data/instantiate.h"
#include "engine/reflect/type_registry.h"

namespace game {

class WeaponManager;

class EquippingAndUnequipping : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<EquippingAndUnequipping>& t);

 private:
  bool equip = false;  // a pick-up request; nothing asks for one, so pick-up is `autoEquip`'s

 public:
  bool autoEquip = false;
  bool canEquip = false;
  bool canUnequip = true;
  int maxEquippedWeapon = 3;
  std::vector<engine::AssetRef<engine::Template>> unequipableWeapons;
  bool equipableFound = false;
  float detectionRadius = 0.5f;
  engine::Vec3 detectionOffset{0.0f};
  engine::LayerMask detectableLayers = engine::LayerMask::Everything();

 private:
  engine::Ref<WeaponManager> weaponManager;

 public:
  // Drops the first carried gun as a pickup in front of the hero (scene events may call it).
  void UnEquipWeapon();

  void Start() override;
  void Update() override;

  // The coins a cash pickup pays: a whole number from 10 to 49.
  static constexpr int kCashMin = 10;
  static constexpr int kCashMaxExcluded = 50;

 private:
  void EquipWeapon(engine::GameObject* pickup, const std::string& name);
  void DropWeapon(engine::GameObject* weapon, const std::string& name);
  void LeavePickup(engine::GameObject* weapon, const std::string& name);
};

}  // namespace game
