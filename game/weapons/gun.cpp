/*
 * Paces, aims and launches a gun's shots and keeps count of its rounds. Update reads the fire
 * wish, advances the shot timer and hands over to TryToFire, which fires once the timer is full
 * and then turns the shooter. Fire first aligns the shoot points, then spends one round per
 * projectile. An empty magazine with spare rounds raises the reload flag, but the refill itself
 * waits for a call to Reload from outside. Start has to mark the gun ready before it can fire.
 */
#include "game/weapons/gun.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/rigidbody.h"
#include "game/hero/ik.h"
#include "game/weapons/bullet.h"
#include "game/weapons/camera_aim_point.h"
#include "game/weapons/warhead_rpg.h"
#include "game/weapons/weapon_manager.h"

namespace game {
using namespace engine;

namespace {
// Euler (0, heading, 0) of the way from `from` to `to`, from the normalised direction; false
// when the two points coincide.
bool HeadingTowards(const Vec3& from, const Vec3& to, Quat& heading) {
  Vec3 d = math::Normalized(to - from);
  // Also true when one point is straight above the other. atan2(0, 0) would then give heading 0
  // and swing the shooter round to +z. Otherwise +z gives 0 degrees and +x gives 90; height plays
  // no part, so the shooter stays upright.
  if (d.x == 0 && d.z == 0) return false;
  heading = math::Euler(0, glm::degrees(std::atan2(d.x, d.z)), 0);
  return true;
}

}  // namespace

void Gun::Reflect(TypeBuilder<Gun>& t) {
  RegisterEnum<GunType>({{"Pistol", GunType::Pistol}, {"Rifle", GunType::Rifle}});
  RegisterEnum<ShootingMode>({{"Auto", ShootingMode::Auto}, {"Semi", ShootingMode::Semi}});
  t.base<Behaviour>()
      .field("autoFire", &Gun::autoFire)
      .field("aimTowardsPlayer", &Gun::aimTowardsPlayer)
      .field("fireButton", &Gun::fireButton)
      .field("aimButton", &Gun::aimButton)
      .field("reloadButton", &Gun::reloadButton)
      .field("fire", &Gun::fire)
      .field("reload", &Gun::reload)
      .field("aim", &Gun::aim)
      .field("weaponName", &Gun::weaponName)
      .field("gunType", &Gun::gunType)
      .field("shootingMode", &Gun::shootingMode)
      .field("damage", &Gun::damage)
      .field("force", &Gun::force)
      .field("fireRate", &Gun::fireRate)
      .field("fireCounter", &Gun::fireCounter)
      .field("magLimit", &Gun::magLimit)
      .field("totalBullets", &Gun::totalBullets)
      .field("bulletsInCurrentMag", &Gun::bulletsInCurrentMag)
      .field("isReloading", &Gun::isReloading)
      .field("correctAiming", &Gun::correctAiming)
      .field("enableAiming", &Gun::enableAiming)
      .field("isAiming", &Gun::isAiming)
      .field("targetPosition", &Gun::targetPosition)
      .field("bulletPrefab", &Gun::bulletPrefab)
      .field("shootPoints", &Gun::shootPoints)
      .field("aimCorrector", &Gun::aimCorrector)
      .field("bulletSpeed", &Gun::bulletSpeed)
      .field("bulletRotationCorrector", &Gun::bulletRotationCorrector)
      .field("bulletDestroyTime", &Gun::bulletDestroyTime)
      .field("fireClip", &Gun::fireClip)
      .field("dryFireClip", &Gun::dryFireClip)
      .field("muzzleFlash", &Gun::muzzleFlash)
      .field("flashPositionCorrector", &Gun::flashPositionCorrector)
      .field("flashRotationCorrector", &Gun::flashRotationCorrector)
      .field("flashDestroyTime", &Gun::flashDestroyTime)
      .field("shellPrefab", &Gun::shellPrefab)
      .field("shellExitPoints", &Gun::shellExitPoints)
      .field("shellRotationCorrector", &Gun::shellRotationCorrector)
      .field("shellDestroyTime", &Gun::shellDestroyTime)
      .field("audioSource", &Gun::audioSource)
      .field("animator", &Gun::animator)
      .field("player", &Gun::player)
      .field("aimPosition", &Gun::aimPosition)
      .field("aimFieldOfView", &Gun::aimFieldOfView)
      .field("aimSensitivity", &Gun::aimSensitivity)
      .field("originalPosition", &Gun::originalPosition)
      .field("originalFieldOfView", &Gun::originalFieldOfView)
      .method("Reload", &Gun::Reload)
      .method("PlayReloadAudio", &Gun::PlayReloadAudio);
}

void Gun::Start() {
  // The animator belongs to the manager's object, so it is that object, not the gun, that
  // TryToFire turns.
  if (WeaponManager* manager = GetComponentInParent<WeaponManager>()) animator = manager->GetComponent<Animator>();
  if (GameObject* hero = GameObject::FindWithTag("Player")) player = hero->transform();

  bool anyPoint = false;
  for (const Ref<Transform>& point : shootPoints) anyPoint |= static_cast<bool>(point);
  // One usable shoot point is enough, since Fire skips empty references. Nothing else sets
  // `ready`, so a gun that stops here stays unable to fire.
  if (!bulletPrefab || !anyPoint) {
    Log("No Bullet or ShootPoint found!");
    return;
  }
  ready = true;
  audioSource = GetComponent<AudioSource>();
}

void Gun::Update() {
  // Keeps an agent facing the hero between shots as well; other guns are aligned only at the
  // moment of firing.
  if (aimTowardsPlayer) CorrectAim();

  if (autoFire)
    fire = true;
  else if (shootingMode == ShootingMode::Semi)
    fire = VirtualInput::GetButtonDown(fireButton);
  else
    fire = VirtualInput::GetButton(fireButton);

  // fireRate is the number of seconds between shots, not shots per second. With 0.25 and frames of
  // 0.1 s the counter reads 0.1, 0.2, 0.3, so the third frame may fire. Fire resets it to 0 and
  // drops the excess, so intervals round up to whole frames.
  if (fireCounter < fireRate) fireCounter += Time::deltaTime();

  if (fire && !isReloading) {
    if (bulletsInCurrentMag > 0) {
      TryToFire();
    } else if (dryFireClip) {
      if (audioSource) audioSource->PlayOneShot(dryFireClip);
      isAiming = false;
    }
  }

  // The flag rises on one frame and falls on the next while the magazine stays empty; the
  // animator's bool stays up until Reload() lowers it.
  if (!isReloading && totalBullets >= 1 && bulletsInCurrentMag <= 0) {
    isReloading = true;
    if (animator) animator->SetBool("isReloading", true);
  } else {
    isReloading = false;
  }

  if (reload && !isReloading && totalBullets >= 1 && bulletsInCurrentMag < magLimit && animator)
    animator->SetBool("isReloading", true);

  if (enableAiming) {
    if (isReloading) isAiming = false;
    if (aim) isAiming = !isAiming;
    // Written every frame while enableAiming is on, so a local position set elsewhere does not
    // last.
    transform()->SetLocalPosition(targetPosition);
  }
}

void Gun::TryToFire() {
  // A gun without projectile or shoot points never fires.
  if (!ready || fireCounter < fireRate) return;
  // The shooter turns after the shot, so this projectile leaves from where the shoot points stood
  // before the turn.
  Fire();
  Animator* shooter = animator.get();
  if (!shooter || !aimCorrector) return;
  Quat heading;
  if (HeadingTowards(shooter->transform()->position(), aimCorrector->position(), heading))
    shooter->transform()->SetRotation(heading);
}

// Works in two steps whose order matters: the aim point is moved first, because the shoot points
// then look at its new position. For a hero at the origin standing upright it lands at (0, 1.5,
// 0). With correctAiming off, the shoot points keep their own direction.
void Gun::CorrectAim() {
  if (aimTowardsPlayer && player && aimCorrector) {
    aimCorrector->SetPosition(player->position() + 1.5f * player->up());
    if (IK* ik = GetComponentInParent<IK>()) {
      ik->lookAtTransform = aimCorrector;
      Quat heading;
      if (HeadingTowards(ik->transform()->position(), aimCorrector->position(), heading))
        ik->transform()->SetRotation(heading);
    }
  }
  if (correctAiming && aimCorrector) {
    Vec3 target = aimCorrector->position();
    for (const Ref<Transform>& point : shootPoints)
      if (point) point->LookAt(target);
  }
}

void Gun::Fire() {
  // Must precede the loop, which takes each projectile's place, rotation and push from the shoot
  // point.
  CorrectAim();
  fireCounter = 0;
  for (const Ref<Transform>& pointRef : shootPoints) {
    // One projectile per round: a gun with more shoot points than rounds fires what it has,
    // and the magazine never goes below empty.
    if (bulletsInCurrentMag <= 0) break;
    Transform* point = pointRef.get();
    if (!point) continue;
    GameObject* projectile = Instantiate(bulletPrefab, point->position(), point->rotation());
    if (!projectile) continue;
    // Turns only the projectile itself; the push below follows the shoot point's forward, so the
    // flight direction is unaffected.
    projectile->transform()->Rotate(bulletRotationCorrector, Space::Self);
    // bulletSpeed is applied as an impulse, so the starting speed also depends on mass: 100 on a
    // body of mass 2 gives 50.
    if (Rigidbody* body = projectile->GetComponent<Rigidbody>())
      body->AddForce(point->forward() * bulletSpeed, ForceMode::Impulse);
    if (Bullet* bullet = projectile->GetComponent<Bullet>()) {
      bullet->damage = damage;
      bullet->force = 10 * force;
    }
    if (WarheadRPG* warhead = projectile->GetComponent<WarheadRPG>()) warhead->damage = damage;
    ShowMuzzleFlash(point);
    // Runs once per projectile: two shoot points and two exit points throw four cases.
    EjectShells();
    // For a rocket this is also the fuse: a warhead still flying when the time is up explodes as
    // it is destroyed.
    Destroy(projectile, bulletDestroyTime);
    --bulletsInCurrentMag;
    ++shots;
  }
  // Outside the loop, so a volley from several shoot points sounds once.
  if (fireClip && audioSource) audioSource->PlayOneShot(fireClip);
}

void Gun::ShowMuzzleFlash(Transform* point) {
  if (!muzzleFlash) return;
  GameObject* flash = Instantiate(muzzleFlash, point->position(), point->rotation());
  if (!flash) return;
  // Parented to the shoot point so the flash moves with the gun. The local position is then
  // overwritten, while the rotation taken from the point is kept and corrected.
  flash->transform()->SetParent(point, true);
  flash->transform()->SetLocalPosition(flashPositionCorrector);
  flash->transform()->Rotate(flashRotationCorrector, Space::Self);
  Destroy(flash, flashDestroyTime);
}

void Gun::EjectShells() {
  if (!shellPrefab || shellExitPoints.empty()) return;
  for (const Ref<Transform>& exitRef : shellExitPoints) {
    Transform* exit = exitRef.get();
    if (!exit) continue;
    GameObject* shell = Instantiate(shellPrefab, exit->position(), exit->rotation());
    if (!shell) continue;
    shell->transform()->Rotate(shellRotationCorrector, Space::Self);
    // Up and to the right of the exit point, at roughly 40 degrees above its right axis.
    if (Rigidbody* body = shell->GetComponent<Rigidbody>())
      body->AddForce(2.5f * exit->up() + 3.0f * exit->right(), ForceMode::Impulse);
    Destroy(shell, shellDestroyTime);
  }
}

// Rounds move between spare and magazine without changing their sum. With magLimit 12, an empty
// magazine and 36 spare become 12 and 24; 4 and 36 become 12 and 28; 4 and 6 become 10 and 0. A
// magazine above the limit gives back its excess: 15 and 5 become 12 and 8.
void Gun::Reload() {
  if (bulletsInCurrentMag <= 0) {
    if (totalBullets >= magLimit) {
      totalBullets -= magLimit;
      bulletsInCurrentMag += magLimit;
    } else if (totalBullets > 0) {
      bulletsInCurrentMag += totalBullets;
      totalBullets = 0;
    }
  } else if (magLimit - bulletsInCurrentMag < totalBullets) {
    totalBullets -= magLimit - bulletsInCurrentMag;
    bulletsInCurrentMag = magLimit;
  } else {
    bulletsInCurrentMag += totalBullets;
    totalBullets = 0;
  }
  // Lowered even when no rounds were left to move, so the animator does not stay in the reload.
  isReloading = false;
  if (animator) animator->SetBool("isReloading", false);
}

void Gun::PlayReloadAudio(AssetRef<AudioClip> reloadAudio) {
  if (reloadAudio && audioSource) audioSource->PlayOneShot(reloadAudio);
}

// Tells the hero's guns from agents' guns and does not look at rounds, reloading or the shot
// timer, so it can be true with an empty magazine.
bool Gun::CanFire() const {
  if (autoFire || aimTowardsPlayer || !ready || !isActiveAndEnabled()) return false;
  return aimCorrector && aimCorrector->GetComponent<CameraAimPoint>();
}

bool Gun::CastAim(RaycastHit& hit) const {
  CameraAimPoint* aimPoint = aimCorrector ? aimCorrector->GetComponent<CameraAimPoint>() : nullptr;
  if (!aimPoint) {
    // Cleared so that the caller does not read an old hit.
    hit = RaycastHit{};
    return false;
  }
  return aimPoint->CastAim(hit);
}

}  // namespace game
