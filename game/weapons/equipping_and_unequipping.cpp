/*
 * Turns what lies in the hero's reach into coins or a carried weapon. Each update probes a sphere,
 * and the first collider found decides: cash is paid out, a gun pickup goes on to EquipWeapon.
 * Equipping and unequipping both pass through DropWeapon, which shortens the WeaponManager's
 * carried list and may leave a pickup behind. Start has to find that manager first; without it no
 * weapon is taken or dropped.
 */
#include "game/weapons/equipping_and_unequipping.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/template_reader.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/shell/coins.h"
#include "game/weapons/gun.h"
#include "game/weapons/identifiable_gun.h"
#include "game/weapons/weapon_manager.h"

namespace game {
using namespace engine;

void EquippingAndUnequipping::Reflect(TypeBuilder<EquippingAndUnequipping>& t) {
  t.base<Behaviour>()
      .field("equip", &EquippingAndUnequipping::equip)
      .field("autoEquip", &EquippingAndUnequipping::autoEquip)
      .field("canEquip", &EquippingAndUnequipping::canEquip)
      .field("canUnequip", &EquippingAndUnequipping::canUnequip)
      .field("maxEquippedWeapon", &EquippingAndUnequipping::maxEquippedWeapon)
      .field("unequipableWeapons", &EquippingAndUnequipping::unequipableWeapons)
      .field("equipableFound", &EquippingAndUnequipping::equipableFound)
      .field("detectionRadius", &EquippingAndUnequipping::detectionRadius)
      .field("detectionOffset", &EquippingAndUnequipping::detectionOffset)
      .field("detectableLayers", &EquippingAndUnequipping::detectableLayers)
      .field("weaponManager", &EquippingAndUnequipping::weaponManager)
      .method("UnEquipWeapon", &EquippingAndUnequipping::UnEquipWeapon);
}

void EquippingAndUnequipping::Start() {
  weaponManager = GetComponent<WeaponManager>();
  // Overrides the value from the scene data, so pick-up can only be switched off after Start.
  canEquip = true;
}

void EquippingAndUnequipping::Update() {
  if (canEquip) {
    std::vector<Collider*> found =
        Physics::OverlapSphere(transform()->position() + detectionOffset, detectionRadius, detectableLayers);
    // Only the first collider counts; another one in reach waits for a later frame.
    if (!found.empty()) {
      Collider* first = found.front();
      GameObject* pickup = first->gameObject();
      if (pickup->CompareTag("CashPickup")) {
        world().Destroy(pickup);
        AddCoins(Random::Range(kCashMin, kCashMaxExcluded));
        return;
      }
      if (IdentifiableGun* gun = first->GetComponent<IdentifiableGun>()) {
        equipableFound = true;
        if (equip || autoEquip) EquipWeapon(pickup, gun->weaponName);
        return;
      }
    }
  }
  equipableFound = false;
}

void EquippingAndUnequipping::EquipWeapon(GameObject* pickup, const std::string& name) {
  WeaponManager* manager = weaponManager.get();
  if (!manager) return;
  // The comparison is strict: with maxEquippedWeapon at 3, a list of three entries still takes
  // another, and a list of four leads to a drop. The test comes before the name match, so at that
  // size even a pickup for a weapon already carried only causes a drop.
  if (static_cast<int>(manager->equippedWeapons.size()) > maxEquippedWeapon) {
    UnEquipWeapon();
    return;  // the pickup stays for a later touch
  }
  // Copied: dropping and adding change the carried list, not this one, but keep the walk plain.
  std::vector<Ref<GameObject>> all = manager->totalWeapons;
  for (const Ref<GameObject>& ref : all) {
    GameObject* weapon = ref.get();
    if (!weapon || !IdentifiableGun::Names(name, weapon->name)) continue;
    // Has to come before the rounds are copied: the pickup left behind takes the gun's old rounds,
    // which the lines below overwrite. It also removes the existing entry, so the push_back below
    // does not list the weapon twice.
    DropWeapon(weapon, name);
    Gun* gun = WeaponManager::GunOf(weapon);
    IdentifiableGun* rounds = pickup->GetComponent<IdentifiableGun>();
    if (gun && rounds) {
      gun->totalBullets = rounds->totalBullets;
      gun->bulletsInCurrentMag = rounds->bulletsInCurrentMag;
    }
    manager->equippedWeapons.push_back(weapon);
    world().Destroy(pickup);
  }
}

void EquippingAndUnequipping::DropWeapon(GameObject* weapon, const std::string& name) {
  WeaponManager* manager = weaponManager.get();
  if (!manager || !manager->IsCarried(weapon) || WeaponManager::IsBareHands(weapon)) return;
  // The index returns to 0 before the erase; an index near the old end could otherwise point past
  // the shortened list.
  manager->index = 0;
  manager->Switch();
  auto& carried = manager->equippedWeapons;
  carried.erase(std::remove_if(carried.begin(), carried.end(), [&](const Ref<GameObject>& e) { return e.get() == weapon; }),
                carried.end());
  // canUnequip decides only whether a pickup is left. With it off, the weapon still leaves the
  // carried list.
  if (canUnequip) LeavePickup(weapon, name);
}

// A pickup of the dropped weapon, one unit in front of the hero, carrying the dropped gun's own
// rounds.
void EquippingAndUnequipping::LeavePickup(GameObject* weapon, const std::string& name) {
  Gun* gun = WeaponManager::GunOf(weapon);
  Vec3 place = transform()->position() + transform()->forward();
  // Each template's weapon name is read from its data, so only a matching one is instantiated. The
  // walk does not stop at a match: two templates that fit leave two pickups. One that fails to
  // read is logged and skipped.
  for (const AssetRef<Template>& t : unequipableWeapons) {
    if (!t) continue;
    std::string pickupName;
    try {
      TemplateView view = TemplateView::Read(t);
      if (!view.FindComponent("IdentifiableGun")) continue;
      pickupName = view.Field<std::string>("IdentifiableGun", "weaponName").value_or("");
    } catch (const DataError& e) {
      LogError(std::string("EquippingAndUnequipping: ") + e.what());
      continue;
    }
    if (!IdentifiableGun::Names(pickupName, name)) continue;
    GameObject* dropped = Instantiate(t, place, Quat(1, 0, 0, 0));
    if (!dropped) continue;
    IdentifiableGun* rounds = dropped->GetComponent<IdentifiableGun>();
    if (rounds && gun) {
      rounds->totalBullets = gun->totalBullets;
      rounds->bulletsInCurrentMag = gun->bulletsInCurrentMag;
    }
  }
}

// "First" follows the order of totalWeapons, not the order in which weapons were picked up. Bare
// hands are passed over, so a hero carrying nothing else drops nothing.
void EquippingAndUnequipping::UnEquipWeapon() {
  WeaponManager* manager = weaponManager.get();
  if (!manager) return;
  std::vector<Ref<GameObject>> all = manager->totalWeapons;
  for (const Ref<GameObject>& ref : all) {
    GameObject* weapon = ref.get();
    if (weapon && manager->IsCarried(weapon) && !WeaponManager::IsBareHands(weapon)) {
      DropWeapon(weapon, weapon->name);
      return;
    }
  }
}

}  // namespace game
