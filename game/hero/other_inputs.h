#pragma once
// OtherInputs: samples the hero's touch controls once per frame and hands each ability its
// input through the ability's setter. No ability reads the controls itself.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace game {

class GlidingSystem;
class GrappleSystem;
class WallCrawlingSystem;
class LaserAttack;
class MeleeCombatSystem;
class WeaponManager;

class OtherInputs : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<OtherInputs>& t);

  void Start() override;
  void Update() override;

  // The last sampled values, for tests and reports.
  bool glideInput() const { return glide; }
  bool grappleInput() const { return grapple; }
  bool jumpCancelInput() const { return cancleWithJumpButton; }
  engine::Vec3 crawlInput() const { return wallCrawlMove; }
  float switchInput() const { return switchWeapon; }
  bool laserInput() const { return startLaser; }
  bool meleeInput() const { return meleeAttack; }

 private:
  bool glide = false;
  bool grapple = false;
  bool cancleWithJumpButton = false;
  engine::Vec3 wallCrawlMove{0.0f};
  float switchWeapon = 0;
  bool startLaser = false;
  bool meleeAttack = false;
  engine::Ref<GlidingSystem> glidingSystem;
  engine::Ref<GrappleSystem> grappleSystem;
  engine::Ref<WallCrawlingSystem> wallCrawling;
  engine::Ref<LaserAttack> laserAttack;
  engine::Ref<MeleeCombatSystem> meleeCombatSystem;
  engine::Ref<WeaponManager> weaponManager;
};

}  // namespace game
