/*
 * Runs the hero's head beam as a small per-frame state machine. SetLaserInput stores the wish;
 * Update checks the animator states and the energy, then either regains energy and removes the
 * beam, or burns energy, creates the beam once, aims it and applies the hit. LateUpdate turns the
 * hero for as long as a beam object exists, so laserObj is the state that links the two.
 */
#include "game/hero/laser_attack.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/hero/damageable.h"
#include "game/hero/player_health_manager.h"
#include "kit/undriven.h"

namespace game {
using namespace engine;

namespace {
// The energy the beam burns per second of firing, and regains per second of rest.
constexpr float kEnergyPerSecond = 2;
}  // namespace

void LaserAttack::Reflect(TypeBuilder<LaserAttack>& t) {
  t.base<Behaviour>()
      .field("canAttack", &LaserAttack::canAttack)
      .field("startLaser", &LaserAttack::startLaser)
      .field("laserPrefab", &LaserAttack::laserPrefab)
      .field("damage", &LaserAttack::damage)
      .field("range", &LaserAttack::range)
      .field("detectableLayers", &LaserAttack::detectableLayers)
      .field("forceToApplyOnObject", &LaserAttack::forceToApplyOnObject)
      .method("SetLaserInput", &LaserAttack::SetLaserInput);
}

void LaserAttack::SetLaserInput(bool _startLaser) { startLaser = _startLaser; }

void LaserAttack::Start() {
  cam = Camera::main();
  animator = GetComponent<Animator>();
  playerHealthManager = GetComponent<PlayerHealthManager>();
  if (animator) startPoint = animator->GetBoneTransform(HumanBodyBones::Head);
  if (cam) {
    GameObject* end = world().CreateGameObject("Laser End", gameObject()->sceneHandle());
    // Hung under the camera, `range` along its local z, the point moves with the view and gives
    // the beam a direction when the ray hits nothing.
    end->transform()->SetParent(cam->transform(), false);
    end->transform()->SetLocalPosition(Vec3(0, 0, range));
    endPoint = end->transform();
  }
}

void LaserAttack::Update() {
  float dt = Time::deltaTime();
  canAttack = Unblocked();

  if (!canAttack) {
    // Dropping the wish means that firing resumes only after SetLaserInput has stored it again.
    startLaser = false;
    if (playerHealthManager) playerHealthManager->RegainEnergy(kEnergyPerSecond * dt);
    RemoveBeam();
    return;
  }
  if (!startLaser) {
    // No null check is needed from here on: canAttack is true only if Unblocked found a health
    // manager.
    playerHealthManager->RegainEnergy(kEnergyPerSecond * dt);
    RemoveBeam();
    return;
  }

  // At 2 per second, a store of 10 lasts 5 seconds of firing.
  playerHealthManager->ConsumeEnergy(kEnergyPerSecond * dt);

  // A hero without a beam template fires nothing and logs nothing.
  if (!laserObj && laserPrefab) {
    if (GameObject* instance = Instantiate(laserPrefab)) {
      instance->SetActive(true);
      laserObj = instance;
      // The beam component may sit on a child of the template's root; without one the object is
      // still placed and aimed.
      laser = instance->GetComponentInChildren<LaserBeam>();
      if (laser) laser->SetMaxLength(range);
    }
  }
  GameObject* beamObject = laserObj.get();
  if (!beamObject) return;
  if (startPoint) beamObject->transform()->SetPosition(startPoint->position());

  if (!cam) return;
  RaycastHit hit;
  if (CastAim(hit)) {
    beamObject->transform()->LookAt(hit.point);
    ApplyHit(hit);
  } else if (endPoint) {
    beamObject->transform()->LookAt(endPoint->position());
  }
}

// A missing animator blocks nothing, while a missing health manager always blocks.
bool LaserAttack::Unblocked() const {
  Animator* a = animator.get();
  bool blocked = a && (a->GetBool("isSprinting") || a->GetBool("isHoldingWeapon") || a->GetBool("grapple") ||
                       a->GetBool("isCrawling"));
  // No energy store, no energy: the beam never fires without one.
  return !blocked && playerHealthManager && playerHealthManager->currentEnergy > 0;
}

// Evaluates the conditions afresh instead of using canAttack, which is only as recent as the last
// Update, and ignores the fire wish.
bool LaserAttack::CanFire() const { return isActiveAndEnabled() && cam && Unblocked(); }

bool LaserAttack::CastAim(RaycastHit& hit) const { return CastAlongView(cam.get(), range, detectableLayers, hit); }

void LaserAttack::LateUpdate() {
  // The hero faces the way it fires, upright.
  if (!laserObj || !cam) return;
  // Only the camera's yaw is taken; pitch and roll stay 0, so looking up or down does not tilt the
  // body.
  transform()->SetEulerAngles(Vec3(0, cam->transform()->eulerAngles().y, 0));
}

void LaserAttack::OnDestroy() {
  RemoveBeam();
  // The aim point is a child of the camera, not of the hero, so it has to be destroyed explicitly.
  if (endPoint) Destroy(endPoint->gameObject());
}

void LaserAttack::RemoveBeam() {
  if (laserObj) Destroy(laserObj.get());
  // Clearing the reference stops LateUpdate from turning the hero and lets the next firing frame
  // create a new beam.
  laserObj = nullptr;
  laser = nullptr;
}

void LaserAttack::ApplyHit(const RaycastHit& hit) {
  Transform* struck = hit.transform ? hit.transform.get() : (hit.collider ? hit.collider->transform() : nullptr);
  if (!struck) return;
  float dt = Time::deltaTime();

  // The body may sit on a parent of the struck part (a vehicle's body panel), or on the root.
  Rigidbody* body = struck->GetComponent<Rigidbody>();
  if (!body) body = struck->GetComponentInParent<Rigidbody>();
  if (!body) body = struck->root()->GetComponent<Rigidbody>();

  IDamageable* target = nullptr;
  if (body) {
    // The negated normal pushes into the struck surface. With a force of 10 and a 0.02 s frame,
    // the step is 0.2, adding up to 10 over a second.
    body->AddForceAtPosition(-hit.normal * forceToApplyOnObject * dt, hit.point, ForceMode::VelocityChange);
    // A struck car or bike of the traffic kit is left without a driver.
    kit::LeaveUndriven(*body->gameObject());
    // With a body, the target is looked up on the body's object, so a hit on a child part counts
    // for the whole.
    target = body->GetComponent<IDamageable>();
  } else {
    target = struck->GetComponent<IDamageable>();
  }
  if (!target || !(target->GetCurrentHealth() > 0)) return;
  target->GetDamage(damage * dt, transform());
}

}  // namespace game
