/*
 * Samples the controls once per frame, keeps the values in fields and pushes them into the ability
 * components found beside it at start. Every value is sampled whether or not its ability exists;
 * only the setter call is skipped. The jump press is read before the abilities are served, because
 * grappling and wall crawling both receive it as their cancel signal.
 */
#include "game/hero/other_inputs.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "game/hero/gliding_system.h"
#include "game/hero/grapple_system.h"
#include "game/hero/laser_attack.h"
#include "game/hero/melee_combat_system.h"
#include "game/hero/wall_crawling_system.h"
#include "game/hud/gameplay_ui_handler.h"
#include "game/weapons/weapon_manager.h"

namespace game {
using namespace engine;

void OtherInputs::Reflect(TypeBuilder<OtherInputs>& t) {
  t.base<Behaviour>()
      .field("glide", &OtherInputs::glide)
      .field("grapple", &OtherInputs::grapple)
      .field("cancleWithJumpButton", &OtherInputs::cancleWithJumpButton)
      .field("wallCrawlMove", &OtherInputs::wallCrawlMove)
      .field("switchWeapon", &OtherInputs::switchWeapon)
      .field("startLaser", &OtherInputs::startLaser)
      .field("meleeAttack", &OtherInputs::meleeAttack)
      .field("glidingSystem", &OtherInputs::glidingSystem)
      .field("grappleSystem", &OtherInputs::grappleSystem)
      .field("wallCrawling", &OtherInputs::wallCrawling)
      .field("laserAttack", &OtherInputs::laserAttack)
      .field("meleeCombatSystem", &OtherInputs::meleeCombatSystem)
      .field("weaponManager", &OtherInputs::weaponManager);
}

void OtherInputs::Start() {
  // The references are looked up only here and may stay null, so Update tests each one before use.
  glidingSystem = GetComponent<GlidingSystem>();
  grappleSystem = GetComponent<GrappleSystem>();
  wallCrawling = GetComponent<WallCrawlingSystem>();
  laserAttack = GetComponent<LaserAttack>();
  meleeCombatSystem = GetComponent<MeleeCombatSystem>();
  weaponManager = GetComponent<WeaponManager>();
}

void OtherInputs::Update() {
  // Keyboard or pad axes plus the on-screen stick; the sums are not clamped.
  float horizontal = Input::GetAxis("Horizontal");
  float vertical = Input::GetAxis("Vertical");
  if (GameplayUIHandler* hud = GameplayUIHandler::Instance())
    if (FixedJoystick* stick = hud->playerJoystick.get()) {
      // The stick adds to the axis instead of replacing it: 1 from the keys and 1 from the stick
      // give 2, and opposite inputs cancel out.
      horizontal += stick->Horizontal();
      vertical += stick->Vertical();
    }

  cancleWithJumpButton = VirtualInput::GetButtonDown("Jump");

  // There is no dead zone at this point: a sum of 0.01 already counts as a glide wish, while 0.5
  // and -0.5 on one axis add up to 0 and do not.
  glide = horizontal != 0 || vertical != 0;
  if (GlidingSystem* g = glidingSystem.get()) g->SetGlideInput(glide);

  // True only in the frame of the press, so holding the button does not repeat the grapple wish.
  grapple = VirtualInput::GetButtonDown("Fire1");
  if (GrappleSystem* g = grappleSystem.get()) g->SetGrappleInput(grapple, cancleWithJumpButton);

  // The horizontal input goes on x and the vertical on z; y stays 0.
  wallCrawlMove = Vec3(horizontal, 0, vertical);
  if (WallCrawlingSystem* w = wallCrawling.get()) w->SetCrawlInput(wallCrawlMove, cancleWithJumpButton);

  // Read as held, not as pressed, and sent every frame: LaserAttack clears its stored wish while
  // it is blocked, so a button kept down fires again once the block ends.
  startLaser = VirtualInput::GetButton("Fire2");
  if (LaserAttack* l = laserAttack.get()) l->SetLaserInput(startLaser);

  meleeAttack = VirtualInput::GetButton("Fire3");
  if (MeleeCombatSystem* m = meleeCombatSystem.get()) m->SetMeleeAttackInput(meleeAttack);

  switchWeapon = VirtualInput::GetAxis("Mouse ScrollWheel");
  // The setter is called every frame, also when the wheel axis reads 0.
  if (WeaponManager* w = weaponManager.get()) w->SetSwitchInput(switchWeapon);
}

}  // namespace game
