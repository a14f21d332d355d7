#pragma once
// Gun: a firearm under a WeaponManager's weapon holder, in the hero's hand or an agent's. Each
// shot throws one projectile from every shoot point (a Bullet, or a rocket's WarheadRPG), shows
// the muzzle flash, ejects cases and turns the shooter towards the aim point. The gun keeps its
// own magazine and spare rounds; an empty magazine raises the animator bool "isReloading", and
// the reload animation's event (WeaponManager.Reload) refills it through Reload().
//
// The hero's guns fire on the virtual button `fireButton` ("Fire3"); agents' guns (`autoFire`,
// `aimTowardsPlayer`) fire on their own at the hero. For the hero, `aimCorrector` is an object
// carrying a CameraAimPoint, which keeps it on the point the camera looks at; the HUD's
// crosshair asks the gun in hand (an Aimer) for that same ray.
//
// Scene form (a child of the holder, named as its `weaponName`):
//   {"type": "Gun", "fields": {"fireButton": "Fire3", "weaponName": "Pistol", "gunType": "Pistol",
//     "shootingMode": "Semi", "damage": 20, "fireRate": 0.25, "magLimit": 12, "totalBullets": 36,
//     "bulletsInCurrentMag": 12, "bulletPrefab": "templates/weapons/bullet.json",
//     "shootPoints": [{"ref": "muzzle"}], "aimCorrector": {"ref": "aimPoint"}, ...}}
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/instantiate.h"
#include "engine/reflect/type_registry.h"
#include "game/hero/aimer.h"

namespace game {

class Gun : public engine::Behaviour, public Aimer {
 public:
  enum class GunType { Pistol = 0, Rifle = 1 };
  enum class ShootingMode { Auto = 0, Semi = 1 };

  static void Reflect(engine::TypeBuilder<Gun>& t);

  bool autoFire = false;
  bool aimTowardsPlayer = false;
  std::string fireButton = "Fire3";
  std::string aimButton;
  std::string reloadButton;

 private:
  bool fire = false;
  bool reload = false;
  bool aim = false;

 public:
  std::string weaponName = "weapon";
  GunType gunType = GunType::Pistol;
  ShootingMode shootingMode = ShootingMode::Semi;
  int damage = 0;
  float force = 0;
  float fireRate = 0;

 private:
  float fireCounter = 0;

 public:
  int magLimit = 0;
  int totalBullets = 0;
  int bulletsInCurrentMag = 0;
  bool isReloading = false;
  bool correctAiming = true;
  bool enableAiming = true;
  bool isAiming = false;

 private:
  engine::Vec3 targetPosition{0.0f};

 public:
  engine::AssetRef<engine::Template> bulletPrefab;
  std::vector<engine::Ref<engine::Transform>> shootPoints;
  engine::Ref<engine::Transform> aimCorrector;
  float bulletSpeed = 0;
  engine::Vec3 bulletRotationCorrector{0.0f};
  float bulletDestroyTime = 0;
  engine::AssetRef<engine::AudioClip> fireClip;
  engine::AssetRef<engine::AudioClip> dryFireClip;
  engine::AssetRef<engine::Template> muzzleFlash;
  engine::Vec3 flashPositionCorrector{0.0f};
  engine::Vec3 flashRotationCorrector{0.0f};
  float flashDestroyTime = 0;
  engine::AssetRef<engine::Template> shellPrefab;
  std::vector<engine::Ref<engine::Transform>> shellExitPoints;
  engine::Vec3 shellRotationCorrector{0.0f};
  float shellDestroyTime = 0;
  engine::Ref<engine::AudioSource> audioSource;

 private:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> player;

 public:
  // Aiming settings the gun carries for its data; no operation reads them.
  engine::Vec3 aimPosition{0.0f};
  float aimFieldOfView = 0;
  float aimSensitivity = 0;
  engine::Vec3 originalPosition{0.0f};
  float originalFieldOfView = 0;

  void Start() override;
  void Update() override;

  // Moves spare rounds into the magazine and ends the reload (the reload animation's event,
  // through WeaponManager.Reload).
  void Reload();
  // Plays `reloadAudio` once on the gun's audio source, when both exist (reload animation events).
  void PlayReloadAudio(engine::AssetRef<engine::AudioClip> reloadAudio);

  // Aimer, for the HUD's crosshair: the hero's gun in hand may fire, and its ray is the camera's
  // aim ray of `aimCorrector`'s CameraAimPoint.
  bool CanFire() const override;
  bool CastAim(engine::RaycastHit& hit) const override;

  // For tests and reports.
  bool fireWish() const { return fire; }
  float sinceLastShot() const { return fireCounter; }
  int shotsFired() const { return shots; }
  engine::Animator* shooterAnimator() const { return animator.get(); }
  // Whether Start found a projectile and shoot points (a gun without them never fires).
  bool armed() const { return ready; }

 private:
  int shots = 0;
  bool ready = false;

  void TryToFire();
  void CorrectAim();
  void Fire();
  void ShowMuzzleFlash(engine::Transform* point);
  void EjectShells();
};

}  // namespace game
