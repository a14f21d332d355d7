#pragma once
// A small world for the weapon list, switching and pickup tests: frames of 1/16 s (so that
// counters add up exactly), the game's layer table, and a hero with an animator on a
// controller with the parameters the weapons read and write, a weapon holder of bare hands
// and three guns, and the HUD's weapon text.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/data/content.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/text.h"
#include "game/game_types.h"
#include "game/hero/third_person_user_control.h"
#include "game/hud/gameplay_ui_handler.h"
#include "game/weapons/gun.h"
#include "game/weapons/weapon_manager.h"

namespace game::arsenal_test {

using namespace engine;

inline constexpr const char* kController = R"({
  "parameters": [
    {"name": "isHoldingWeapon", "type": "Bool"}, {"name": "isReloading", "type": "Bool"},
    {"name": "isCrawling", "type": "Bool"}, {"name": "isGliding", "type": "Bool"},
    {"name": "grapple", "type": "Bool"}, {"name": "DriveBike", "type": "Bool"}, {"name": "DriveCar", "type": "Bool"},
    {"name": "OnGround", "type": "Bool", "default": true}, {"name": "Forward", "type": "Float"},
    {"name": "meleeAttack", "type": "Trigger"}
  ],
  "clips": {"Idle": {"length": 1}},
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle", "motion": "Idle"}]}]
})";

struct GunSpec {
  const char* name;
  Gun::GunType type;
  int mag, spare, magLimit;
};
// The hero's holder in child order: bare hands first.
inline const std::vector<GunSpec> kGuns = {{"Pistol", Gun::GunType::Pistol, 12, 36, 12},
                                           {"Rifle", Gun::GunType::Rifle, 30, 90, 30},
                                           {"Rocket Launcher", Gun::GunType::Rifle, 1, 4, 1}};

class ArsenalWorld : public ::testing::Test {
 protected:
  ArsenalWorld() : tw(0.0625f) {
    RegisterAllTypes();
    std::array<std::string, 32> names{};
    Json table = Json::parse(Content::ReadText("layers.json"));
    for (size_t i = 0; i < table.size() && i < names.size(); ++i) names[i] = table[i].get<std::string>();
    Layers::SetNames(names);
    PlayerPrefs::UseMemoryOnly();
    PlayerPrefs::DeleteAll();
  }

  // The HUD with only its weapon text.
  Text* Hud() {
    GameObject* root = tw.Create("HUD");
    auto* hud = root->AddComponent<GameplayUIHandler>();
    hud->weaponNameText = tw.Create("WeaponName", root->transform())->AddComponent<Text>();
    return hud->weaponNameText.get();
  }

  // A character with an animator, a weapon holder of "Empty" and kGuns (or `holder` names),
  // and, unless `asHero` is false, the hero's input driver, which marks the hero. The manager
  // is added inactive-free but not started: the caller sets its fields, then steps.
  WeaponManager* Character(bool asHero = true, std::vector<GunSpec> guns = kGuns, const Vec3& at = Vec3(0.0f)) {
    GameObject* go = tw.Create(asHero ? "Hero" : "Agent");
    if (asHero) go->tag = "Player";
    go->layer = LayerMask::NameToLayer("Player");
    go->transform()->SetPosition(at);
    animator = go->AddComponent<Animator>();
    animator->SetController(AnimatorController::Parse(kController, "arsenal_test.json"));
    if (asHero) go->AddComponent<ThirdPersonUserControl>();
    holder = tw.Create("WeaponHolder", go->transform())->transform();
    tw.Create("Empty", holder);
    weapons.clear();
    for (const GunSpec& g : guns) {
      GameObject* w = tw.Create(g.name, holder);
      Gun* gun = w->AddComponent<Gun>();
      gun->weaponName = g.name;
      gun->gunType = g.type;
      gun->bulletsInCurrentMag = g.mag;
      gun->totalBullets = g.spare;
      gun->magLimit = g.magLimit;
      weapons.push_back(gun);
    }
    manager = go->AddComponent<WeaponManager>();
    manager->weaponHolder = holder;
    manager->switchRate = 0.25f;
    manager->canSwitch = true;
    character = go;
    return manager;
  }

  // The names of the carried entries, in order.
  std::vector<std::string> Carried() const {
    std::vector<std::string> out;
    for (const auto& e : manager->equippedWeapons) out.push_back(e ? e->name : "(gone)");
    return out;
  }
  // The names of the holder's active children.
  std::vector<std::string> Active() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < holder->childCount(); ++i)
      if (holder->GetChild(i)->gameObject()->activeSelf()) out.push_back(holder->GetChild(i)->gameObject()->name);
    return out;
  }
  std::string InHand() const {
    GameObject* e = manager->inHand();
    return e ? e->name : "(none)";
  }

  engine::testing::TestWorld tw;
  GameObject* character = nullptr;
  Animator* animator = nullptr;
  Transform* holder = nullptr;
  WeaponManager* manager = nullptr;
  std::vector<Gun*> weapons;
};

}  // namespace game::arsenal_test
