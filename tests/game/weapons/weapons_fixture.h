#pragma once
// The guns' tests: a hero (or an agent) with a gun in hand, bullets and rockets from the fixture
// templates of this folder, targets that keep every hit.
#include <filesystem>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/data/content.h"
#include "engine/input/virtual_input.h"
#include "tests/game/hero/ability_fixture.h"
#include "game/hero/ik.h"
#include "game/props/training_dummy.h"
#include "game/weapons/bullet.h"
#include "game/weapons/gun.h"
#include "game/weapons/warhead_rpg.h"
#include "game/weapons/weapon_manager.h"

namespace game::weapons_test {
using namespace engine;
using ability_test::DamageProbe;

// The shooter's parameters: what the gun writes, and a reload state that leaves on its own.
inline const char* kShooterController = R"({
  "parameters": [{"name": "isReloading", "type": "Bool"}, {"name": "isHoldingWeapon", "type": "Bool"}],
  "clips": {"Idle": {"length": 1}},
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle", "motion": "Idle"}]},
             {"name": "Weapon", "weight": 0, "states": [{"name": "Hold", "motion": "Idle"}]},
             {"name": "TwoHanded", "weight": 0, "states": [{"name": "Hold", "motion": "Idle"}]}]
})";

inline AssetRef<Template> Fixture(const std::string& path) { return {path, AssetLoaders::Load<Template>(path)}; }

class WeaponsTest : public ability_test::AbilityTest {
 protected:
  // 16 frames a second: frame times add up exactly, so a fire rate counts whole frames.
  explicit WeaponsTest(float frameTime = 0.0625f) : AbilityTest(frameTime) {
    oldRoot = Content::Root();
    Content::SetRoot(std::filesystem::path(SKYHOOK_TEST_FIXTURES) / "content");
  }
  ~WeaponsTest() override {
    for (const char* b : {"Fire3"}) VirtualInput::SetButtonUp(b);
    Content::SetRoot(oldRoot);
  }

  // The hero at the origin facing +Z with a gun in its hand: one shoot point 0.7 m ahead of
  // its centre (outside its capsule) and the aim point 30 m straight ahead.
  Gun* HeroWithGun(int shootPoints = 1, const char* projectile = "templates/bullet.json") {
    Hero({0, 0, 0}, kShooterController);
    rb->SetIsKinematic(true);
    manager = hero->AddComponent<WeaponManager>();  // the shooter is whoever carries the manager
    GameObject* g = tw.Create("Pistol", hero->transform());
    g->transform()->SetLocalPosition({0.3f, 1.4f, 0.4f});
    gun = g->AddComponent<Gun>();
    gun->fireButton = "Fire3";
    gun->weaponName = "Pistol";
    gun->damage = 20;
    gun->force = 3;
    gun->fireRate = 0.25f;
    gun->magLimit = 10;
    gun->bulletsInCurrentMag = 10;
    gun->totalBullets = 30;
    gun->bulletSpeed = 0.8f;  // 400 m/s on a 2 g bullet
    gun->bulletDestroyTime = 3;
    gun->enableAiming = false;
    gun->bulletPrefab = Fixture(projectile);
    for (int i = 0; i < shootPoints; ++i) {
      GameObject* p = tw.Create("ShootPoint", g->transform());
      p->transform()->SetLocalPosition({0.1f * static_cast<float>(i), 0, 0.3f});
      gun->shootPoints.push_back(p->transform());
    }
    aim = tw.Create("AimPoint")->transform();
    aim->SetPosition({0.3f, 1.4f, 30});
    gun->aimCorrector = aim;
    return gun;
  }

  // A box target on the line of fire with a damage probe (and a body if `withBody`).
  DamageProbe* Target(float z, bool withBody) {
    GameObject* t = Box("Target", {0.3f, 1.4f, z}, {1, 1, 0.2f}, ability_test::kTargetLayer);
    if (withBody) {
      Rigidbody* body = t->AddComponent<Rigidbody>();
      body->SetUseGravity(false);
      body->SetMass(5);
    }
    return t->AddComponent<DamageProbe>();
  }

  static int Count(const std::string& name) {
    int n = 0;
    for (GameObject* go : World::Current().AllGameObjects()) n += go->name == name && !go->IsDestroying();
    return n;
  }

  Gun* gun = nullptr;
  WeaponManager* manager = nullptr;
  Transform* aim = nullptr;
  std::filesystem::path oldRoot;
};

}  // namespace game::weapons_test
