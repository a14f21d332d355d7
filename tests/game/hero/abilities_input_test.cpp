/*
 * Tests how player input reaches the hero's abilities, and how wind, look-at, one-shot buttons and
 * animator poses follow from shared state. In HeroInput, OtherInputs reads the axes, the HUD's
 * stick and the virtual buttons each step and hands the result to the gliding, grapple, crawl,
 * laser and melee components. Wind and LookAt are driven through animator flags, which act as the
 * state the components share. Inputs and flags are set first, then Step() runs the frame that
 * reads them, and the expectations come after. Each fixture's SetUp builds a fresh hero or button,
 * so tests do not depend on each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ability_world.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/fixed_joystick.h"
#include "game/hero/button_events_assign.h"
#include "game/hero/damageable.h"
#include "game/hero/gliding_system.h"
#include "game/hero/grapple_system.h"
#include "game/hero/ik.h"
#include "game/hero/laser_attack.h"
#include "game/hero/melee_combat_system.h"
#include "game/hero/other_inputs.h"
#include "game/hero/player_effects.h"
#include "game/hero/wall_crawling_system.h"
#include "game/hud/gameplay_ui_handler.h"

namespace game::ability_test {
namespace {

// ------------------------------------------------------------------ the input hub

class HeroInput : public AbilityWorld {
 protected:
  void SetUp() override {
    GameObject* hudObject = tw.Create("HUD");
    hud = hudObject->AddComponent<GameplayUIHandler>();
    stick = tw.Create("Joystick", hudObject->transform())->AddComponent<FixedJoystick>();
    // The hub reaches the stick through the HUD's field, so creating the joystick as a child is
    // not enough: it has to be assigned here before the first step.
    hud->playerJoystick = stick;

    // No animator: the abilities only keep what they are handed.
    MakeHero({0, 0, 0}, /*withAnimator=*/false);
    gliding = hero->AddComponent<GlidingSystem>();
    grapple = hero->AddComponent<GrappleSystem>();
    grapple->detectableLayers = NotPlayer();
    grapple->grappleMoveSpeed = 0.1f;
    crawling = hero->AddComponent<WallCrawlingSystem>();
    laser = hero->AddComponent<LaserAttack>();
    melee = hero->AddComponent<MeleeCombatSystem>();
    inputs = hero->AddComponent<OtherInputs>();
  }
  // Holds the stick at a deflection (-1..1 on both axes), or lets go of it.
  void Stick(Vec2 at) {
    // The rect runs from -1 to 1 on both axes, so its centre is 0 and its half size 1, and the
    // position handed in is directly the deflection.
    UiPointerEvent e;
    e.pointerId = 1;
    e.rect = UiRect{Vec2(-1), Vec2(1)};
    e.position = at;
    // A stick already held has to get a drag from the same pointer id. A second press would be
    // another event, and the id must match the one ReleaseStick() uses to let go.
    if (stick->isHeld()) stick->OnDrag(e);
    else stick->OnPointerDown(e);
  }
  void ReleaseStick() {
    UiPointerEvent e;
    e.pointerId = 1;
    stick->OnPointerUp(e, true, false);
  }

  GameplayUIHandler* hud = nullptr;
  FixedJoystick* stick = nullptr;
  GlidingSystem* gliding = nullptr;
  GrappleSystem* grapple = nullptr;
  WallCrawlingSystem* crawling = nullptr;
  LaserAttack* laser = nullptr;
  MeleeCombatSystem* melee = nullptr;
  OtherInputs* inputs = nullptr;
};

// The stick's y goes to the move's z, as the axis "Vertical" does. In the third case 0 + 0.6 and 1
// + 0.8 give (0.6, 0, 1.8), whose length is about 1.9, so the sum is really left unclamped. A
// glide is wished for when the sum is not zero, not when some input is active.
TEST_F(HeroInput, MovementIsTheUnclampedSumOfTheAxesAndTheStick) {
  struct Case {
    float axisH, axisV;
    Vec2 stick;
    Vec3 move;
    bool glide;
  };
  const Case cases[] = {
      {-1, 0, {-1, 0}, {-2, 0, 0}, true},      // full left on both
      {1, 0, {-1, 0}, {0, 0, 0}, false},       // opposite inputs cancel: no glide wish
      {0, 1, {0.6f, 0.8f}, {0.6f, 0, 1.8f}, true},
      {0, 0, {0, 0}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.axisH << " " << c.axisV);
    // Both axes are overridden in every case, zeros included, because an override from the case
    // before would otherwise stay in force.
    input.SetAxisOverride("Horizontal", c.axisH);
    input.SetAxisOverride("Vertical", c.axisV);
    Stick(c.stick);
    tw.Step();
    EXPECT_NEAR(math::Distance(inputs->crawlInput(), c.move), 0, 1e-5f);
    EXPECT_EQ(inputs->glideInput(), c.glide);
    EXPECT_EQ(gliding->glideWish(), c.glide);
    // The crawl keeps the direction only: crawling is no faster with both inputs.
    EXPECT_NEAR(math::Distance(crawling->crawlInput(), math::Normalized(c.move)), 0, 1e-5f);
    // Letting go makes the next case start with a fresh press.
    ReleaseStick();
  }
}

TEST_F(HeroInput, WithoutAHudOnlyTheAxesCount) {
  // The joystick is a child of the HUD and goes with it, so this test does not use hud or stick
  // after this line. The hub must then manage with the axes alone.
  DestroyImmediate(hud->gameObject());
  input.SetAxisOverride("Horizontal", -1);
  tw.Step();
  EXPECT_EQ(inputs->crawlInput(), Vec3(-1, 0, 0));
  EXPECT_TRUE(gliding->glideWish());
}

TEST_F(HeroInput, JumpIsAOneFramePulseAndTheFireButtonsCountWhileHeld) {
  // "Jump" feeds the jump cancel, "Fire2" the laser and "Fire3" the melee attack. The first is
  // taken on the press, the other two for as long as the button is down.
  for (const char* b : {"Jump", "Fire2", "Fire3"}) VirtualInput::SetButtonDown(b);
  VirtualInput::SetAxis("Mouse ScrollWheel", 0.1f);
  tw.Step();
  EXPECT_TRUE(inputs->jumpCancelInput());
  EXPECT_TRUE(inputs->laserInput());
  EXPECT_TRUE(inputs->meleeInput());
  EXPECT_TRUE(melee->attack);
  EXPECT_FLOAT_EQ(inputs->switchInput(), 0.1f);

  tw.Step();
  EXPECT_FALSE(inputs->jumpCancelInput()) << "Jump is still held, but it went down only once";
  EXPECT_TRUE(inputs->laserInput());
  // The hub hands the held state on every frame, so the melee component sees a continuous attack
  // and not a single press.
  EXPECT_TRUE(melee->attack);

  for (const char* b : {"Jump", "Fire2", "Fire3"}) VirtualInput::SetButtonUp(b);
  VirtualInput::SetAxis("Mouse ScrollWheel", 0);
  tw.Step();
  EXPECT_FALSE(inputs->laserInput());
  EXPECT_FALSE(inputs->meleeInput());
  EXPECT_FALSE(melee->attack);
  EXPECT_EQ(inputs->switchInput(), 0);
}

// The hub pushes values and the abilities store them, so disabling it freezes the last ones: after
// three steps with everything released, attack and glide are still wanted. Code that switches the
// hub off and needs an ability to stop has to clear that ability's input itself.
TEST_F(HeroInput, SwitchedOffTheHubLeavesEveryAbilityWithItsLastWish) {
  VirtualInput::SetButtonDown("Fire3");
  input.SetAxisOverride("Horizontal", 1);
  tw.Step();
  ASSERT_TRUE(melee->attack);
  inputs->SetEnabled(false);  // as boarding a vehicle does
  VirtualInput::SetButtonUp("Fire3");
  input.SetAxisOverride("Horizontal", 0);
  tw.Step(3);
  EXPECT_TRUE(melee->attack);
  EXPECT_TRUE(gliding->glideWish());
  inputs->SetEnabled(true);
  // One step after being enabled again, the hub overwrites the stale wishes with the present
  // input.
  tw.Step();
  EXPECT_FALSE(melee->attack);
  EXPECT_FALSE(gliding->glideWish());
}

TEST_F(HeroInput, HoldingFire1GrapplesOnceAndEachReleaseNeedsANewPress) {
  // The wall is 1 thick and centred at z 50.5, so its near face stands at z 50, straight ahead of
  // the hero at the origin.
  Box("wall", {0, 1, 50.5f}, {60, 60, 1});
  VirtualInput::SetButtonDown("Fire1");
  // Two steps are needed because the pulse is already over when it is checked below, while the
  // grapple it started must be running.
  tw.Step(2);
  ASSERT_TRUE(grapple->isGrappling);
  EXPECT_FALSE(inputs->grappleInput()) << "the pulse lasts one frame";
  for (int i = 0; i < 10; ++i) {
    tw.Step();
    ASSERT_TRUE(grapple->isGrappling) << "a held button does not release, frame " << i;
  }
  // Going up does nothing by itself. The next press toggles the grapple off, which is why the
  // button has to be released first.
  VirtualInput::SetButtonUp("Fire1");
  tw.Step(2);
  EXPECT_TRUE(grapple->isGrappling);
  VirtualInput::SetButtonDown("Fire1");
  tw.Step(2);
  EXPECT_FALSE(grapple->isGrappling);
}

// ------------------------------------------------------------------ the speed wind

class Wind : public AbilityWorld {
 protected:
  void SetUp() override {
    MakeHero();
    wind = tw.Create("Wind", hero->transform())->AddComponent<ParticleSystem>();
    // The wind must not start by itself, or isEmitting() would be true without PlayerEffects
    // having asked for it.
    wind->playOnAwake = false;
    effects = hero->AddComponent<PlayerEffects>();
    effects->fastRunWindEffect = wind;
    tw.Step();
  }
  ParticleSystem* wind = nullptr;
  PlayerEffects* effects = nullptr;
};

// The wind blows for grapple alone, for isGliding together with the Glide state, and for
// isSprinting together with OnGround. The rows that break one half of a pair show that neither
// half is enough, and as they come after rows that blow, they also show that the wind is stopped
// again.
TEST_F(Wind, BlowsWhileGrapplingGlidingInTheGlideStateOrSprintingOnTheGround) {
  struct Case {
    const char* what;
    bool grapple, gliding, glideState, sprinting, onGround;
    bool blows;
  };
  const Case cases[] = {
      {"standing", false, false, false, false, true, false},
      {"grappling on the ground", true, false, false, false, true, true},
      {"grappling in the air", true, false, false, false, false, true},
      {"sprinting on the ground", false, false, false, true, true, true},
      {"sprinting in the air", false, false, false, true, false, false},
      {"gliding before the glide plays", false, true, false, false, false, false},
      {"gliding in the glide state", false, true, true, false, false, true},
      {"glide state without the glide flag", false, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    animator->SetBool("grapple", c.grapple);
    animator->SetBool("isGliding", c.gliding);
    animator->SetBool("isSprinting", c.sprinting);
    animator->SetBool("OnGround", c.onGround);
    // Play() puts layer 0 straight into the wanted state, so the state and the isGliding flag can
    // be set against each other. Waiting for transitions would tie the two together.
    animator->Play(c.glideState ? "Glide" : "Grounded", 0, 0);
    tw.Step();
    EXPECT_EQ(wind->isEmitting(), c.blows);
  }
}

TEST_F(Wind, IsAskedToPlayEveryFrameWhileTheConditionHolds) {
  animator->SetBool("grapple", true);
  tw.Step();
  ASSERT_TRUE(wind->isEmitting());
  // Stopping the particles from outside lasts until the next frame. To keep the wind quiet, the
  // condition itself has to end.
  wind->Stop();
  tw.Step();
  EXPECT_TRUE(wind->isEmitting());
}

// ------------------------------------------------------------------ look-at and weapon layers

class LookAt : public AbilityWorld {
 protected:
  void SetUp() override {
    MakeHero();
    target = tw.Create("Look target");
    target->transform()->SetPosition({2, 1.6f, 5});
    ik = hero->AddComponent<IK>();
    ik->lookAtTransform = target->transform();
    // One step without a weapon flag gives the tests a settled start with the look weight at 0.
    tw.Step();
  }
  GameObject* target = nullptr;
  IK* ik = nullptr;
};

// Each frame closes 30 percent of the gap to the target: 0 + 1 * 0.3 = 0.3, then 0.3 + 0.7 * 0.3 =
// 0.51, then 0.51 + 0.49 * 0.3 = 0.657. Layer weights, in contrast, jump to 0 or 1 within a frame.
TEST_F(LookAt, AHeldWeaponRaisesLayerOneAndEasesTheLookInByThirtyPercentAFrame) {
  EXPECT_EQ(ik->lookWeight, 0);
  animator->SetBool("isHoldingWeapon", true);
  const float expected[] = {0.3f, 0.51f, 0.657f, 0.7599f};
  for (float w : expected) {
    tw.Step();
    EXPECT_NEAR(ik->lookWeight, w, 1e-5f);
  }
  EXPECT_EQ(animator->GetLayerWeight(1), 1);
  EXPECT_NEAR(animator->lookAtWeight(), ik->lookWeight, 1e-6f);
  EXPECT_NEAR(math::Distance(animator->lookAtPosition(), target->transform()->position()), 0, 1e-5f);

  animator->SetBool("isHoldingWeapon", false);
  tw.Step();
  EXPECT_EQ(animator->GetLayerWeight(1), 0);
  EXPECT_EQ(animator->GetLayerWeight(2), 0);
  // Without the weapon the target is 0, so a frame leaves 70 percent of the weight.
  EXPECT_NEAR(ik->lookWeight, 0.7599f * 0.7f, 1e-5f);
}

TEST_F(LookAt, AReloadForcesLayerTwoAndLetsTheLookFallAway) {
  animator->SetBool("isHoldingWeapon", true);
  // After 40 frames the remaining gap is 0.7 to the power of 40, less than a millionth, so the
  // weight counts as 1.
  tw.Step(40);
  ASSERT_NEAR(ik->lookWeight, 1, 1e-4f);
  // isHoldingWeapon stays set. The reload overrides it for the look, whose target becomes 0, but
  // layer 1 keeps its weight while layer 2 is added.
  animator->SetBool("isReloading", true);
  for (float w : {0.7f, 0.49f, 0.343f}) {
    tw.Step();
    EXPECT_NEAR(ik->lookWeight, w, 1e-4f);
    EXPECT_EQ(animator->GetLayerWeight(2), 1);
    EXPECT_EQ(animator->GetLayerWeight(1), 1);
  }
  animator->SetBool("isReloading", false);
  tw.Step();
  // Easing resumes from where the look had fallen to: 0.343 + 0.657 * 0.3 is about 0.54, with no
  // jump back to 1.
  EXPECT_NEAR(ik->lookWeight, 0.343f + (1 - 0.343f) * 0.3f, 1e-4f);
}

TEST_F(LookAt, TheEaseIsPerFrameWhateverTheFrameTime) {
  // Two worlds cannot live side by side; the same four frames at a tenth of a second.
  animator->SetBool("isHoldingWeapon", true);
  // The limit on a frame's time is raised so that the 0.1 second step is not cut short. The
  // weights still match the normal step, since the ease does not use delta time.
  tw.world().time().maximumDeltaTime = 1;
  for (float w : {0.3f, 0.51f}) {
    tw.world().Step(0.1f);
    EXPECT_NEAR(ik->lookWeight, w, 1e-5f);
  }
}

// ------------------------------------------------------------------ one-shot buttons

struct ClickCounter : Behaviour {
  int clicks = 0;
  void Clicked() { ++clicks; }
  // Registering the method under its name lets an event entry find it by the string "Clicked"; a
  // plain C++ member would not be reachable from scene data.
  static void Reflect(TypeBuilder<ClickCounter>& t) { t.base<Behaviour>().method("Clicked", &ClickCounter::Clicked); }
};

class OneShotButton : public AbilityWorld {
 protected:
  void SetUp() override {
    // The type has to be known under this name before the event entry below can refer to
    // "ClickCounter".
    TypeRegistry::Get().Register<ClickCounter>("ClickCounter");
    counter = tw.Create("Counter")->AddComponent<ClickCounter>();
    buttonObject = tw.Create("Skip button");
    button = buttonObject->AddComponent<engine::Button>();
    // The button starts hidden, so seeing it active later proves that AssignEvents() showed it.
    buttonObject->SetActive(false);
    assign = tw.Create("Events")->AddComponent<ButtonEventsAssign>();
    assign->Button = button;
    assign->OnButtonClick.calls.push_back(
        {Ref<GameObject>(counter->gameObject()), "ClickCounter", "Clicked", Value::None()});
    tw.Step();
  }
  void Click() {
    // Calls the button's handlers directly, with no canvas or hit test involved, so a fixture
    // without any UI layout can click. The press must come first, as a release alone is not a
    // click here.
    UiPointerEvent e;
    e.pointerId = 3;
    button->OnPointerDown(e);
    button->OnPointerUp(e, /*inside=*/true, /*canceled=*/false);
  }

  ClickCounter* counter = nullptr;
  GameObject* buttonObject = nullptr;
  engine::Button* button = nullptr;
  ButtonEventsAssign* assign = nullptr;
};

// AssignEvents() clears the button's listeners, the stray one included, adds one of its own and
// shows the button. The click runs the stored calls, hides the button and removes that listener,
// so another click needs another AssignEvents().
TEST_F(OneShotButton, FiresOncePerAssignEventsAndHidesItself) {
  int strays = 0;
  button->onClick.AddListener([&strays] { ++strays; });
  assign->AssignEvents();
  EXPECT_TRUE(buttonObject->activeSelf());
  EXPECT_EQ(button->onClick.listenerCount(), 1u) << "earlier handlers are dropped";

  Click();
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(strays, 0);
  EXPECT_FALSE(buttonObject->activeSelf());
  EXPECT_EQ(button->onClick.listenerCount(), 0u);

  buttonObject->SetActive(true);  // shown again by something else: still handler-less
  Click();
  Click();
  EXPECT_EQ(counter->clicks, 1);

  assign->AssignEvents();
  Click();
  EXPECT_EQ(counter->clicks, 2);
}

TEST_F(OneShotButton, RemoveEventsDisarmsButLeavesTheButtonShown) {
  assign->AssignEvents();
  assign->RemoveEvents();
  EXPECT_TRUE(buttonObject->activeSelf());
  Click();
  EXPECT_EQ(counter->clicks, 0);
  EXPECT_TRUE(buttonObject->activeSelf());
}

TEST_F(OneShotButton, AClickAfterTheComponentIsGoneDoesNothing) {
  assign->AssignEvents();
  // Destroy takes effect by the end of the step, hence the Step() before the click. The button
  // outlives the component that armed it, and its click must neither run the stored calls nor hide
  // it.
  Destroy(assign->gameObject());
  tw.Step();
  Click();
  EXPECT_EQ(counter->clicks, 0);
  EXPECT_TRUE(buttonObject->activeSelf());
}

// ------------------------------------------------------------------ the hero's controller

class HeroController : public AbilityWorld {
 protected:
  void SetUp() override { MakeHero(); }
};

TEST_F(HeroController, HasEveryParameterTheAbilitiesShare) {
  using T = AnimatorControllerParameterType;
  auto controller = AnimatorController::Load("animators/hero.json");
  struct Want {
    const char* name;
    T type;
  };
  const Want wants[] = {
      {"grapple", T::Bool}, {"OnGround", T::Bool}, {"isGliding", T::Bool}, {"isCrawling", T::Bool},
      {"isHoldingWeapon", T::Bool}, {"isReloading", T::Bool}, {"isSprinting", T::Bool}, {"Forward", T::Float},
      {"meleeAttack", T::Trigger}, {"DriveCar", T::Bool}, {"DriveBike", T::Bool}, {"Turn", T::Float},
      {"Crouch", T::Bool}, {"Jump", T::Float}, {"JumpLeg", T::Float}, {"flip", T::Int},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    int i = controller->FindParameter(w.name);
    // A missing parameter gives a negative index, so this must stop the test before the index is
    // used.
    ASSERT_GE(i, 0);
    EXPECT_EQ(controller->parameters[i].type, w.type);
  }
  // The look-at tests set weights on layers 1 and 2, so the controller needs both of them on top
  // of the base layer.
  ASSERT_EQ(controller->layers.size(), 3u);
  EXPECT_GE(controller->layers[0].FindState("Glide"), 0);
  EXPECT_GE(controller->layers[0].FindState("Grounded"), 0) << "the mover's jumps need it";
}

TEST_F(HeroController, GrappleAndCrawlPosesFollowTheirFlags) {
  tw.Step();
  animator->SetBool("isCrawling", true);
  tw.Step(10);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Crawling"));
  // isCrawling is left on, so this checks that the grapple takes priority over the crawl. The ten
  // steps give the transition time to finish before the state is read.
  animator->SetBool("grapple", true);  // a grapple fired from the wall
  tw.Step(10);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Grapple"));
  animator->SetBool("grapple", false);
  animator->SetBool("isCrawling", false);
  // OnGround has to be cleared as well, because the expected pose is the one for a hero off the
  // ground.
  animator->SetBool("OnGround", false);
  tw.Step(10);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Airborne"));
  animator->SetBool("isGliding", true);
  tw.Step(20);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Glide"));
}

TEST_F(HeroController, HeldAttackRunsTheThreeBlowComboWithEachBlowsDamage) {
  hero->transform()->SetPosition({0, 0, 0});
  auto* melee = hero->AddComponent<MeleeCombatSystem>();
  melee->waitForNextCombo = 0.3f;
  melee->detectionRadius = 0.5f;
  melee->detectableLayers = NotPlayer();
  GameObject* bag = Box("bag", {0, 1, 0.8f}, {0.4f, 0.8f, 0.4f});
  auto* punched = bag->AddComponent<DamageProbe>();

  // No OtherInputs is added here, so nothing overwrites the attack input between steps and it
  // stays held until it is cleared below.
  melee->SetMeleeAttackInput(true);
  tw.StepSeconds(1.6f);
  melee->SetMeleeAttackInput(false);
  // The extra time lets a blow that has already started finish. More than three hits are allowed,
  // and the damage of the first three is compared: 10, 15 and 25.
  tw.StepSeconds(1.5f);
  ASSERT_GE(punched->calls.size(), 3u);
  EXPECT_EQ(punched->calls[0].amount, 10);
  EXPECT_EQ(punched->calls[1].amount, 15);
  EXPECT_EQ(punched->calls[2].amount, 25);
}

}  // namespace
}  // namespace game::ability_test
