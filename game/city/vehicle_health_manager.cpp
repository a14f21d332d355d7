#include "game/city/vehicle_health_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/city/distance_cleanup.h"
#include "game/city/police_car.h"
#include "game/city/wanted_level_manager.h"
#include "kit/bike_components.h"
#include "kit/car_components.h"
#include "kit/undriven.h"

namespace game {
using namespace engine;

namespace {
constexpr float kBlastSoundLingers = 3;  // seconds before the blast's sound object goes
}  // namespace

void VehicleHealthManager::Reflect(TypeBuilder<VehicleHealthManager>& t) {
  t.base<Behaviour>()
      .field("OnDie", &VehicleHealthManager::OnDie)
      .field("hitImpact", &VehicleHealthManager::hitImpact)
      .field("isAlive", &VehicleHealthManager::isAlive)
      .field("health", &VehicleHealthManager::health)
      .field("maxHealth", &VehicleHealthManager::maxHealth)
      .field("fireEffect", &VehicleHealthManager::fireEffect)
      .field("explosionEffect", &VehicleHealthManager::explosionEffect)
      .field("explosionSound", &VehicleHealthManager::explosionSound)
      .field("bodyParts", &VehicleHealthManager::bodyParts)
      .field("destroyedMaterial", &VehicleHealthManager::destroyedMaterial)
      .method("RemoveWreck", &VehicleHealthManager::RemoveWreck);
}

void VehicleHealthManager::Awake() {
  if (fireEffect) fireEffect->SetActive(false);
  isAlive = true;
  health = maxHealth;
}

void VehicleHealthManager::GetDamage(float _amount, Transform* /*_attacker*/) {
  if (!isAlive) return;
  if (health > 0) {
    health -= _amount;
    kit::LeaveUndriven(*gameObject());  // whoever drove it, it is no longer driven
  }
  if (health <= 0) {
    Destruction();
    return;
  }
  if (health < kBurnBelow * maxHealth && fireEffect) fireEffect->SetActive(true);
}

void VehicleHealthManager::Update() {
  if (!burning()) return;
  GetDamage(kBurnPerFrame, transform());
  if (fireEffect && isAlive) fireEffect->SetActive(true);
}

void VehicleHealthManager::Destruction() {
  isAlive = false;
  if (explosionEffect) AddExplosionEffect();
  if (explosionSound) PlayDestroySound();
  if (destroyedMaterial) ChangeMaterial();
  OnDie.Invoke();
  // A police car leaves the police-car count, any other vehicle the traffic's; only one that
  // was counted in, and only once.
  if (DistanceCleanup* cleanup = GetComponent<DistanceCleanup>()) cleanup->CountDownVehicle(GetComponent<PoliceCar>() != nullptr);
  if (WantedLevelManager* wanted = WantedLevelManager::Instance()) wanted->UpdateWantedLevel();  // one kill
  KillOccupant();
  Invoke("RemoveWreck", kWreckLingers);
}

void VehicleHealthManager::AddExplosionEffect() {
  Vec3 at = transform()->position();
  Instantiate(explosionEffect, at, Quat(1, 0, 0, 0), transform());
  if (Rigidbody* body = GetComponent<Rigidbody>())
    body->AddExplosionForce(kBlastForce, at - Vec3(0, 0.5f, 0), kBlastRadius, kBlastLift, ForceMode::VelocityChange);
}

void VehicleHealthManager::PlayDestroySound() {
  GameObject* sound = world().CreateGameObject("audioObj", gameObject()->sceneHandle());
  AudioSource* source = sound->AddComponent<AudioSource>();
  source->PlayOneShot(explosionSound);
  Destroy(sound, kBlastSoundLingers);
}

void VehicleHealthManager::ChangeMaterial() {
  for (const Ref<MeshRenderer>& part : bodyParts)
    if (part) part->SetSharedMaterial(destroyedMaterial);
}

Transform* VehicleHealthManager::Seat() const {
  if (auto* car = GetComponent<kit::CarComponents>()) return car->sitPoint.get();
  if (auto* bike = GetComponent<kit::BikeComponents>()) return bike->sitPoint.get();
  return nullptr;
}

void VehicleHealthManager::KillOccupant() {
  Transform* seat = Seat();
  if (!seat) return;
  if (IDamageable* occupant = seat->GetComponentInChildren<IDamageable>()) occupant->GetDamage(kOccupantDamage, transform());
}

void VehicleHealthManager::RemoveWreck() {
  // A character still in the seat (the hero above all) stays in the world, where it sits now.
  if (Transform* seat = Seat()) {
    std::vector<Transform*> seated;
    for (Transform* child : seat->children())
      if (child->GetComponentInChildren<IDamageable>(true)) seated.push_back(child);
    for (Transform* child : seated) child->SetParent(nullptr, true);
    if (auto* car = GetComponent<kit::CarComponents>()) car->driver = nullptr;
    if (auto* bike = GetComponent<kit::BikeComponents>()) bike->driver = nullptr;
  }
  Destroy(gameObject());
}

}  // namespace game
