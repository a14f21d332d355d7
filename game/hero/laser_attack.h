#pragma once
// LaserAttack: while the fire wish holds, a continuous beam from the hero's head burns
// energy, pushes the struck body and damages the struck target at `damage` per second.
// The beam's look is an instance of a beam-effect template; this component only places,
// aims and removes it and sets its maximum length.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/data/instantiate.h"
#include "engine/fx/laser_beam.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "game/hero/aimer.h"

namespace game {

class PlayerHealthManager;

class LaserAttack : public engine::Behaviour, public Aimer {
 public:
  static void Reflect(engine::TypeBuilder<LaserAttack>& t);

  // The fire wish of this frame ("Fire2" held); only stored.
  void SetLaserInput(bool _startLaser);

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // Takes the beam and the aim point along when the hero goes.
  void OnDestroy() override;

  // The beam may fire: not sprinting, holding a weapon, grappling or crawling, and energy left.
  bool CanFire() const override;
  // The beam's ray: from the main camera along its forward, `range` long.
  bool CastAim(engine::RaycastHit& hit) const override;

  // For tests and reports.
  bool mayFire() const { return canAttack; }
  bool fireWish() const { return startLaser; }
  engine::GameObject* beam() const { return laserObj.get(); }
  engine::Transform* aimEnd() const { return endPoint.get(); }

 private:
  bool canAttack = true;
  bool startLaser = false;
  engine::Ref<engine::Transform> startPoint;
  engine::Ref<engine::GameObject> laserObj;

 public:
  engine::AssetRef<engine::Template> laserPrefab;
  float damage = 10;                // per second of contact
  float range = 50;                 // metres
  engine::LayerMask detectableLayers = engine::Physics::kDefaultRaycastLayers;
  float forceToApplyOnObject = 10;  // velocity change per second of contact

 private:
  engine::Ref<engine::Transform> endPoint;
  engine::Ref<engine::LaserBeam> laser;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Animator> animator;
  engine::Ref<PlayerHealthManager> playerHealthManager;

  bool Unblocked() const;
  void RemoveBeam();
  void ApplyHit(const engine::RaycastHit& hit);
};

}  // namespace game
