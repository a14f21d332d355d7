#include "game/weapons/weapon_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/hero/third_person_user_control.h"
#include "game/hud/gameplay_ui_handler.h"

namespace game {
using namespace engine;

namespace {
// The abilities and the driving that put the weapon away while they last.
constexpr const char* kHolsterBools[] = {"isCrawling", "isGliding", "grapple", "DriveBike", "DriveCar"};
}  // namespace

void WeaponManager::Reflect(TypeBuilder<WeaponManager>& t) {
  t.base<Behaviour>()
      .field("setectRandomWeaponOnStart", &WeaponManager::setectRandomWeaponOnStart)
      .field("switchWeap", &WeaponManager::switchWeap)
      .field("weaponHolder", &WeaponManager::weaponHolder)
      .field("totalWeapons", &WeaponManager::totalWeapons)
      .field("equippedWeapons", &WeaponManager::equippedWeapons)
      .field("startWeaponIndices", &WeaponManager::startWeaponIndices)
      .field("isHoldingWeapon", &WeaponManager::isHoldingWeapon)
      .field("currentGunType", &WeaponManager::currentGunType)
      .field("previousWeaponIndex", &WeaponManager::previousWeaponIndex)
      .field("canSwitch", &WeaponManager::canSwitch)
      .field("switchRate", &WeaponManager::switchRate)
      .field("timeCounter", &WeaponManager::timeCounter)
      .field("index", &WeaponManager::index)
      .method("Switch", &WeaponManager::Switch)
      .method("SetSwitchInput", &WeaponManager::SetSwitchInput)
      .method("Reload", &WeaponManager::Reload)
      .method("DisableAllWeapons", &WeaponManager::DisableAllWeapons);
}

bool WeaponManager::IsBareHandsName(const std::string& name) { return name.find("Empty") != std::string::npos; }

bool WeaponManager::IsBareHands(const GameObject* entry) { return entry && IsBareHandsName(entry->name); }

Gun* WeaponManager::GunOf(const GameObject* entry) {
  return entry ? entry->GetComponentInChildren<Gun>(true) : nullptr;
}

void WeaponManager::Start() {
  animator = GetComponent<Animator>();
  if (Transform* holder = weaponHolder.get()) {
    // Copied first: deactivating a child changes nothing of the list, but keep the walk plain.
    std::vector<Transform*> children;
    for (size_t i = 0; i < holder->childCount(); ++i) children.push_back(holder->GetChild(i));
    for (Transform* child : children) {
      GameObject* weapon = child->gameObject();
      weapon->SetActive(false);
      totalWeapons.push_back(weapon);
      if (IsBareHands(weapon)) equippedWeapons.push_back(weapon);
    }
  }
  // A random weapon other than the holder's first child; a holder of one entry has none to give.
  const int total = static_cast<int>(totalWeapons.size());
  if (setectRandomWeaponOnStart && total >= 2) startWeaponIndices.push_back(Random::Range(1, total));
  for (int entry : startWeaponIndices) {
    if (entry < 0 || entry >= total) continue;  // not a child of the holder
    GameObject* weapon = totalWeapons[static_cast<size_t>(entry)].get();
    if (weapon && !IsCarried(weapon)) equippedWeapons.push_back(weapon);
  }
  Switch();
}

void WeaponManager::Switch() {
  // Leaving or changing a weapon ends aiming.
  if (Gun* any = world().FindObjectOfType<Gun>()) any->isAiming = false;

  // Put every carried entry away; a gun with neither a round in the magazine nor a spare one is
  // no longer carried, and the hand falls back to bare hands. An entry that no longer exists is
  // forgotten the same way.
  for (size_t i = 0; i < equippedWeapons.size();) {
    GameObject* entry = equippedWeapons[i].get();
    if (!entry) {
      equippedWeapons.erase(equippedWeapons.begin() + static_cast<std::ptrdiff_t>(i));
      index = 0;
      continue;
    }
    entry->SetActive(false);
    Gun* gun = GunOf(entry);
    if (gun && !IsBareHands(entry) && gun->bulletsInCurrentMag == 0 && gun->totalBullets == 0) {
      equippedWeapons.erase(equippedWeapons.begin() + static_cast<std::ptrdiff_t>(i));
      index = 0;
      continue;  // the entry moving into this place is put away too
    }
    ++i;
  }
  // An index outside the carried list (an agent told to take a gun it does not carry) is bare hands.
  if (index < 0 || index >= static_cast<int>(equippedWeapons.size())) index = 0;

  GameObject* entry = inHand();
  if (entry) entry->SetActive(true);
  if (!entry || IsBareHands(entry)) {
    isHoldingWeapon = false;
  } else {
    isHoldingWeapon = true;
    if (Gun* gun = GunOf(entry)) currentGunType = gun->gunType;
  }
  if (IsHero()) ShowWeaponText(WeaponText(false));
  if (Animator* a = animator.get()) a->SetBool("isHoldingWeapon", isHoldingWeapon);
  timeCounter = 0;
}

void WeaponManager::SetSwitchInput(float _switch) { switchWeap = _switch; }

void WeaponManager::Reload() {
  if (Gun* gun = GunOf(inHand())) gun->Reload();
}

void WeaponManager::DisableAllWeapons() {
  previousWeaponIndex = index;
  index = 0;
  Switch();
}

void WeaponManager::Update() {
  if (IsHero()) ShowWeaponText(WeaponText(true));
  if (timeCounter < switchRate) timeCounter += Time::deltaTime();
  if (canSwitch && timeCounter >= switchRate) ApplySwitchInput();
  if (IsBareHands(inHand())) canSwitch = true;

  Animator* a = animator.get();
  if (!a) return;
  bool busy = false;
  for (const char* name : kHolsterBools) busy = busy || a->GetBool(name);
  if (busy && index != 0) {
    previousWeaponIndex = index;
    index = 0;
    Switch();
  } else if (!busy && previousWeaponIndex != 0) {
    index = previousWeaponIndex;
    previousWeaponIndex = 0;
    Switch();
  }
}

void WeaponManager::ApplySwitchInput() {
  const int last = static_cast<int>(equippedWeapons.size()) - 1;
  if (switchWeap > 0) {
    index = index >= last ? 0 : index + 1;
    Switch();
  } else if (switchWeap < 0) {
    index = index <= 0 ? std::max(last, 0) : index - 1;
    Switch();
  }
}

GameObject* WeaponManager::inHand() const {
  if (index < 0 || index >= static_cast<int>(equippedWeapons.size())) return nullptr;
  return equippedWeapons[static_cast<size_t>(index)].get();
}

bool WeaponManager::IsCarried(const GameObject* weapon) const {
  return weapon && std::any_of(equippedWeapons.begin(), equippedWeapons.end(),
                               [&](const Ref<GameObject>& e) { return e.get() == weapon; });
}

std::string WeaponManager::WeaponText(bool withRounds) const {
  GameObject* entry = inHand();
  if (!entry || IsBareHands(entry)) return "Fist";
  Gun* gun = GunOf(entry);
  if (!gun) return entry->name;
  if (!withRounds) return gun->weaponName;
  return gun->weaponName + "  " + std::to_string(gun->bulletsInCurrentMag) + "/" + std::to_string(gun->totalBullets);
}

bool WeaponManager::IsHero() const { return GetComponent<ThirdPersonUserControl>() != nullptr; }

void WeaponManager::ShowWeaponText(const std::string& text) const {
  if (GameplayUIHandler* hud = GameplayUIHandler::Instance())
    if (Text* t = hud->weaponNameText.get())
      if (t->text != text) t->text = text;
}

}  // namespace game
