// Boarding: the hero at a parked car's handle trigger gets in on "VehicleInteraction", walks
// through the car's steps one per frame (each waiting for the animator's state to play out),
// sits under the seat with its body, mover and abilities off and the car in `Player`, drives it
// with the axes, and gets out again beside the door with everything back on. The bike's
// shorter sequence, an officer's `drive` order and a control mode that allows no boarding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/data/content.h"
#include "engine/data/instantiate.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/test_world.h"
#include "game/city/ai_controller.h"
#include "game/game_types.h"
#include "game/hero/gliding_system.h"
#include "game/hero/grapple_system.h"
#include "game/hero/melee_combat_system.h"
#include "game/hero/other_inputs.h"
#include "game/hero/third_person_character.h"
#include "game/hero/third_person_user_control.h"
#include "game/vehicles/drive_vehicle.h"
#include "game/weapons/weapon_manager.h"
#include "kit/ai_vehicle.h"
#include "kit/bike_components.h"
#include "kit/bike_control.h"
#include "kit/car_components.h"
#include "kit/game_control.h"
#include "kit/player_camera.h"
#include "kit/vehicle_camera.h"
#include "kit/vehicle_control.h"

namespace game {
namespace {
using namespace engine;

// Seconds per world step. The step counts below follow from it: Step(25) is half a second,
// Step(100) two seconds.
constexpr float kStep = 0.02f;

class Boarding : public ::testing::Test {
 protected:
  Boarding() : tw(kStep) {}

  void SetUp() override {
    oldRoot_ = Content::Root();
    // The environment variable overrides the content directory; without it "content" is taken
    // relative to the working directory. The previous root is kept in oldRoot_ and restored in
    // TearDown.
    Content::SetRoot(std::getenv("SKYHOOK_CONTENT") ? std::getenv("SKYHOOK_CONTENT") : "content");
    // Comes after the root is set and before NameToLayer looks up "Ground" below.
    LoadLayerNames();
    RegisterAllTypes();
    GameObject* ground = tw.Create("Ground");
    ground->layer = LayerMask::NameToLayer("Ground");
    // The box is 1 high and centred on its transform, so at -0.5 its top face lies at y = 0, the
    // height the spawn positions and the landing check count from.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});

    control = tw.Create("GameControl")->AddComponent<kit::GameControl>();
    // Boarding depends on this: with a mode of 0 the hero ignores the button, as a test below
    // shows.
    control->controlMode = kit::ControlMode::simple;
    GameObject* cam = tw.Create("Main Camera");
    footCamera = cam->AddComponent<kit::PlayerCamera>();
    // Both cameras sit on one object and only the enabled one counts. The tests read the change
    // from foot to vehicle and back from these two enabled flags.
    carCamera = cam->AddComponent<kit::VehicleCamera>();
    carCamera->SetEnabled(false);
    AIContoller* population = tw.Create("Population")->AddComponent<AIContoller>();
    population->showStatus = false;
    population->playerCamera = footCamera;
    population->vehicleCamera = cam;
  }
  void TearDown() override { Content::SetRoot(oldRoot_); }

  GameObject* Spawn(const std::string& path, const Vec3& at, float yaw = 0) {
    return Instantiate(AssetRef<Template>(path, AssetLoaders::Load<Template>(path)), at, math::Euler(0, yaw, 0));
  }
  // The hero standing just outside the handle trigger of `vehicle`, which it then steps into.
  void HeroAtHandle(GameObject* vehicle, Transform* handle) {
    // Only x and z are taken from the handle; the height is set just above the ground so the hero
    // stands instead of hanging at the handle's level. Sets `hero` and `driver`, so it must run
    // before Press and the PartsOn and PartsOff checks.
    const Vec3 h = handle->position();
    hero = Spawn("templates/hero.json", Vec3(h.x, 0.02f, h.z));
    footCamera->target = hero->transform();
    driver = hero->GetComponent<DriveVehicle>();
    ASSERT_NE(driver, nullptr);
    (void)vehicle;
    // A fifth of a second for the physics to settle the hero and report the trigger contact before
    // the first button press.
    tw.Step(10);
  }
  void Press() {
    // The button is down for one step and up for the next, so the following Press is a new press.
    // Callers therefore see the state two steps after the button went down.
    InputSystem::Of(tw.world()).QueueButton("VehicleInteraction", true);
    tw.Step();
    InputSystem::Of(tw.world()).QueueButton("VehicleInteraction", false);
    tw.Step();
  }
  // Steps until `done` holds; false when it did not within `seconds`.
  template <class F>
  bool StepUntil(F done, float seconds) {
    // The condition is tested before each step and once more after the last, so a state already
    // reached costs no step. Four seconds allow about 200 steps. `done` runs once per frame and
    // may gather values on the way.
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      if (done()) return true;
      tw.Step();
    }
    return done();
  }
  bool PartsOn() {
    // Needs all nine parts on. It is not the opposite of PartsOff: with some on and some off both
    // return false, so a half-finished switch fails either check. For the body, on means not
    // kinematic.
    return hero->GetComponent<ThirdPersonCharacter>()->enabled() &&
           hero->GetComponent<ThirdPersonUserControl>()->enabled() &&
           hero->GetComponent<CapsuleCollider>()->enabled() && !hero->GetComponent<Rigidbody>()->isKinematic() &&
           hero->GetComponent<OtherInputs>()->enabled() && hero->GetComponent<GlidingSystem>()->enabled() &&
           hero->GetComponent<GrappleSystem>()->enabled() && hero->GetComponent<WeaponManager>()->enabled() &&
           hero->GetComponent<MeleeCombatSystem>()->enabled();
  }
  bool PartsOff() {
    return !hero->GetComponent<ThirdPersonCharacter>()->enabled() &&
           !hero->GetComponent<ThirdPersonUserControl>()->enabled() &&
           !hero->GetComponent<CapsuleCollider>()->enabled() && hero->GetComponent<Rigidbody>()->isKinematic() &&
           !hero->GetComponent<OtherInputs>()->enabled() && !hero->GetComponent<GlidingSystem>()->enabled() &&
           !hero->GetComponent<GrappleSystem>()->enabled() && !hero->GetComponent<WeaponManager>()->enabled() &&
           !hero->GetComponent<MeleeCombatSystem>()->enabled();
  }

  engine::testing::TestWorld tw;
  std::filesystem::path oldRoot_;
  kit::GameControl* control = nullptr;
  kit::PlayerCamera* footCamera = nullptr;
  kit::VehicleCamera* carCamera = nullptr;
  GameObject* hero = nullptr;
  DriveVehicle* driver = nullptr;
};

TEST_F(Boarding, TheHeroGetsInDrivesTheCarAndGetsOutBesideTheDoor) {
  GameObject* car = Spawn("templates/vehicles/car_sedan_red.json", {0, 0.05f, 0});
  auto* fixtures = car->GetComponent<kit::CarComponents>();
  auto* agent = car->GetComponent<kit::AIVehicle>();
  tw.Step(25);  // the car settles on its wheels
  HeroAtHandle(car, fixtures->handleTrigger.get());
  EXPECT_EQ(driver->playerCarStatus, PlayerCarStatus::Idle);
  EXPECT_FALSE(driver->gettingOnCar);

  Press();
  ASSERT_TRUE(driver->gettingOnCar);
  EXPECT_FALSE(driver->gettingOnBike);
  EXPECT_EQ(driver->carComponents.get(), fixtures);
  EXPECT_EQ(driver->sitPoint.get(), fixtures->sitPoint.get());
  // The hero becomes a child of the seat as soon as boarding starts, long before it sits, so it
  // follows the car through the whole sequence.
  EXPECT_EQ(hero->transform()->parent(), fixtures->sitPoint.get());
  EXPECT_TRUE(PartsOff());

  // The steps in order, each one only after the state has played out; the door swings open.
  Animator* anim = hero->GetComponent<Animator>();
  Transform* door = fixtures->door.get();
  const PlayerCarStatus steps[] = {PlayerCarStatus::OpenDoor, PlayerCarStatus::inCar, PlayerCarStatus::RollDoor,
                                   PlayerCarStatus::Sit};
  // The widest door angle seen in any frame. It has to be gathered inside the wait, because the
  // door is shut again by the time the hero sits.
  float doorOpen = 0;
  for (PlayerCarStatus s : steps) {
    ASSERT_TRUE(StepUntil([&] {
      doorOpen = std::max(doorOpen, math::Angle(door->localRotation(), math::Identity()));
      return driver->playerCarStatus == s;
    }, 4)) << "step " << static_cast<int>(s);
    EXPECT_EQ(anim->GetFloat("CarStatus"), static_cast<float>(s));
    // A time near 0 shows the animator state was started afresh for this step; had it merely run
    // on from the step before, the time would be well past 0.1.
    EXPECT_LT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f) << "restarted at " << static_cast<int>(s);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Drive Car"));
  }
  EXPECT_GT(doorOpen, 30.0f);
  tw.Step(60);  // sitting plays out
  EXPECT_EQ(driver->playerCarStatus, PlayerCarStatus::Sit);
  EXPECT_LT(glm::length(hero->transform()->position() - fixtures->sitPoint->position()), 1e-3f);
  EXPECT_LT(math::Angle(door->localRotation(), math::Identity()), 1.0f) << "the door is shut again";
  EXPECT_EQ(agent->vehicleStatus, kit::VehicleStatus::Player);
  // Stays false for the player and becomes true only for an agent, as the last test checks.
  EXPECT_FALSE(fixtures->driving);
  EXPECT_TRUE(PartsOff());
  EXPECT_FALSE(footCamera->enabled());
  EXPECT_TRUE(carCamera->enabled());
  EXPECT_EQ(carCamera->target.get(), car->transform());
  EXPECT_EQ(control->playerVehicle.get(), car->GetComponent<kit::VehicleControl>());

  // Driving: ahead, then ahead and to the right.
  InputSystem& input = InputSystem::Of(tw.world());
  const Vec3 start = car->transform()->position();
  const float startYaw = car->transform()->eulerAngles().y;
  // An override stays in force until it is set again, so the throttle is still full while the car
  // steers, and both axes are zeroed before braking.
  input.SetAxisOverride("Vertical", 1);
  tw.Step(100);
  const Vec3 moved = car->transform()->position() - start;
  EXPECT_GT(glm::dot(moved, car->transform()->forward()), 5.0f) << "2 s at full throttle";
  input.SetAxisOverride("Horizontal", 1);
  tw.Step(75);
  // Adding 360 before the remainder keeps the result from 0 to 360 across the wrap: from 350 to 40
  // gives 50. A left turn of 30 gives 330 and so fails the upper bound.
  float turned = std::fmod(car->transform()->eulerAngles().y - startYaw + 360.0f, 360.0f);
  EXPECT_GT(turned, 20.0f);
  EXPECT_LT(turned, 180.0f) << "steering right turns right";
  input.SetAxisOverride("Horizontal", 0);
  input.SetAxisOverride("Vertical", 0);
  InputSystem::Of(tw.world()).QueueButton("Handbrake", true);
  tw.Step(150);
  InputSystem::Of(tw.world()).QueueButton("Handbrake", false);
  EXPECT_LT(glm::length(car->GetComponent<Rigidbody>()->velocity()), 0.5f) << "the handbrake stops it";
  EXPECT_EQ(hero->transform()->parent(), fixtures->sitPoint.get()) << "the hero rides along";

  // Out again: beside the door, upright, everything back on, the on-foot camera back.
  Press();
  // gettingOnCar stays true while the hero climbs out and falls only when the exit has finished,
  // which is why the wait below watches it and not the status.
  EXPECT_EQ(driver->playerCarStatus, PlayerCarStatus::OutCar);
  EXPECT_EQ(agent->vehicleStatus, kit::VehicleStatus::EmptyOn);
  EXPECT_EQ(control->playerVehicle.get(), nullptr);
  ASSERT_TRUE(StepUntil([&] { return !driver->gettingOnCar; }, 6));
  EXPECT_EQ(driver->playerCarStatus, PlayerCarStatus::Idle);
  EXPECT_EQ(hero->transform()->parent(), nullptr);
  EXPECT_TRUE(PartsOn());
  EXPECT_TRUE(footCamera->enabled());
  EXPECT_FALSE(carCamera->enabled());
  const Vec3 handle = fixtures->handleTrigger->position();
  // The height is left out: the handle is above the ground, and the hero may still be dropping to
  // it.
  EXPECT_LT(glm::length(Vec3(hero->transform()->position().x - handle.x, 0,
                             hero->transform()->position().z - handle.z)), 0.2f);
  const Vec3 e = hero->transform()->eulerAngles();
  // Folds the angle into -180 to 180, so a tiny negative tilt reported as 359.9995 counts as
  // -0.0005 and not as nearly a full turn. Yaw is left free.
  EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0, 1e-3f);
  EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0, 1e-3f);
  tw.Step(40);
  EXPECT_LT(hero->transform()->position().y, 0.3f) << "back on the ground";
  EXPECT_FALSE(hero->GetComponent<Animator>()->GetBool("DriveCar"));
}

TEST_F(Boarding, TheBikeSequenceSeatsTheHeroAndLetsItOff) {
  GameObject* bike = Spawn("templates/vehicles/bike_sport_teal.json", {0, 0.05f, 0});
  auto* fixtures = bike->GetComponent<kit::BikeComponents>();
  tw.Step(25);
  HeroAtHandle(bike, fixtures->handleTrigger.get());
  Press();
  ASSERT_TRUE(driver->gettingOnBike);
  EXPECT_FALSE(driver->gettingOnCar);
  // Only the final step is awaited here; the order of the steps and the restarts of the animation
  // are checked for the car alone.
  ASSERT_TRUE(StepUntil([&] { return driver->playerBikeStatus == PlayerBikeStatus::Sit; }, 5));
  tw.Step(60);
  EXPECT_LT(glm::length(hero->transform()->position() - fixtures->sitPoint->position()), 1e-3f);
  EXPECT_EQ(bike->GetComponent<kit::AIVehicle>()->vehicleStatus, kit::VehicleStatus::Player);
  // The same playerVehicle slot that held the car's VehicleControl takes a BikeControl, so code
  // reading it has to cope with either.
  EXPECT_EQ(control->playerVehicle.get(), bike->GetComponent<kit::BikeControl>());
  EXPECT_TRUE(PartsOff());
  Press();
  EXPECT_EQ(driver->playerBikeStatus, PlayerBikeStatus::GettingOff);
  ASSERT_TRUE(StepUntil([&] { return !driver->gettingOnBike; }, 5));
  EXPECT_EQ(hero->transform()->parent(), nullptr);
  EXPECT_TRUE(PartsOn());
}

TEST_F(Boarding, WithoutAKnownControlModeTheHeroNeverBoards) {
  GameObject* car = Spawn("templates/vehicles/car_sedan_red.json", {0, 0.05f, 0});
  tw.Step(25);
  HeroAtHandle(car, car->GetComponent<kit::CarComponents>()->handleTrigger.get());
  control->controlMode = static_cast<kit::ControlMode>(0);
  Press();
  EXPECT_FALSE(driver->gettingOnCar);
  control->controlMode = kit::ControlMode::simple;
  // Pressed from the same spot with only the mode changed back, which proves the hero was within
  // reach before and that the mode alone held it off.
  Press();
  EXPECT_TRUE(driver->gettingOnCar);
}

TEST_F(Boarding, AnAgentBoardsOnItsOrderDrivesAndLeavesOnTheNext) {
  GameObject* car = Spawn("templates/vehicles/car_sedan_red.json", {0, 0.05f, 0});
  auto* fixtures = car->GetComponent<kit::CarComponents>();
  tw.Step(25);
  HeroAtHandle(car, fixtures->handleTrigger.get());
  driver->agentType = AgentType::NPC;  // the same body, boarding as an agent does
  // The order replaces the button: no press is queued in this test. Boarding clears the flag, so
  // setting it again later is a new order, which a seated agent takes as the one to leave.
  driver->drive = true;
  tw.Step(2);
  ASSERT_TRUE(driver->gettingOnCar) << "the order stands from the start: it boards at once";
  EXPECT_FALSE(driver->drive);
  ASSERT_TRUE(StepUntil([&] { return driver->playerCarStatus == PlayerCarStatus::Sit; }, 8));
  EXPECT_TRUE(fixtures->driving);
  EXPECT_EQ(fixtures->driver.get(), hero->transform());
  // The status is read two frames after the hero sits, leaving the car's side time to take over
  // from the `driving` flag and the driver set above.
  tw.Step(2);
  EXPECT_EQ(car->GetComponent<kit::AIVehicle>()->vehicleStatus, kit::VehicleStatus::AI);
  EXPECT_TRUE(footCamera->enabled()) << "an agent leaves the cameras alone";
  // More than a second without an order: the agent has to stay seated, which shows the first order
  // is not acted on twice.
  tw.Step(60);
  EXPECT_EQ(driver->playerCarStatus, PlayerCarStatus::Sit);
  driver->drive = true;
  tw.Step();
  EXPECT_EQ(driver->playerCarStatus, PlayerCarStatus::OutCar);
  ASSERT_TRUE(StepUntil([&] { return !driver->gettingOnCar; }, 6));
  EXPECT_TRUE(PartsOn());
}

}  // namespace
}  // namespace game
