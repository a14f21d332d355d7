#pragma once
// WeaponManager: the weapons of one armed character, the hero or an agent. Every weapon the
// character could ever hold is an inactive child of `weaponHolder` from the start; the manager
// keeps them all (`totalWeapons`), the ones carried now (`equippedWeapons`, bare hands first)
// and which carried entry is in the hand (`index`). An entry whose name contains "Empty" is
// bare hands. Switching puts every carried entry away, drops guns that are out of rounds,
// takes the chosen one in hand, writes the weapon text for the hero's HUD and the animator
// bool "isHoldingWeapon". While the hero crawls, glides, grapples or drives, the weapon is put
// away, and it is drawn again once none of those is going on.
//
// Scene form (on the character, beside its Animator):
//   {"type": "WeaponManager", "fields": {"weaponHolder": {"ref": "holder"},
//     "startWeaponIndices": [1], "canSwitch": true, "switchRate": 0.4}}
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"
#include "game/hero/held_gun_type.h"
#include "game/weapons/gun.h"

namespace game {

class WeaponManager : public engine::Behaviour, public HeldGunType {
 public:
  static void Reflect(engine::TypeBuilder<WeaponManager>& t);

  // The one rule for bare hands: the entry's name contains "Empty". Nothing else is hands.
  static bool IsBareHands(const engine::GameObject* entry);
  static bool IsBareHandsName(const std::string& name);
  // The gun of a weapon entry (on the entry or below it), or none.
  static Gun* GunOf(const engine::GameObject* entry);

  bool setectRandomWeaponOnStart = false;

 private:
  float switchWeap = 0;

 public:
  engine::Ref<engine::Transform> weaponHolder;
  std::vector<engine::Ref<engine::GameObject>> totalWeapons;
  std::vector<engine::Ref<engine::GameObject>> equippedWeapons;
  std::vector<int> startWeaponIndices;

 private:
  bool isHoldingWeapon = false;

 public:
  Gun::GunType currentGunType = Gun::GunType::Pistol;

 private:
  int previousWeaponIndex = 0;

 public:
  bool canSwitch = false;
  float switchRate = 0.5f;

 private:
  float timeCounter = 0;

 public:
  int index = 0;

 private:
  engine::Ref<engine::Animator> animator;

 public:
  // Puts the carried entry `index` in the hand.
  void Switch();
  // The switch direction of this frame: above 0 next, below 0 previous; only stored.
  void SetSwitchInput(float _switch);
  // HeldGunType, for the hero's IK.
  bool HoldsRifle() const override { return currentGunType == Gun::GunType::Rifle; }
  // Refills the gun in the hand (the reload animation's event).
  void Reload();
  // Puts the weapon away as the automatic holstering does (scene events).
  void DisableAllWeapons();

  void Start() override;
  void Update() override;

  // For tests and reports.
  bool holdingWeapon() const { return isHoldingWeapon; }
  int holsteredIndex() const { return previousWeaponIndex; }
  float sinceLastSwitch() const { return timeCounter; }
  float switchInput() const { return switchWeap; }
  // The entry in the hand, or none.
  engine::GameObject* inHand() const;
  // "Fist" with bare hands, else the gun's name and, when `withRounds`, its rounds
  // ("Pistol  12/36").
  std::string WeaponText(bool withRounds) const;
  bool IsCarried(const engine::GameObject* weapon) const;

 private:
  // Only the hero carries a ThirdPersonUserControl; only the hero's manager writes the HUD.
  bool IsHero() const;
  void ShowWeaponText(const std::string& text) const;
  void ApplySwitchInput();
};

}  // namespace game
