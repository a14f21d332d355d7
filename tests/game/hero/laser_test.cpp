/*
 * Runs a hero's laser in a small world and checks what it costs in energy, where the beam points,
 * what it does to the thing it strikes and which states stop it. Shooter builds the camera, hero,
 * energy store and laser, Target puts a box in the line of fire, and Fire sends the button and
 * steps one frame at a time, so expected values are amounts per 0.05 s frame. Fire needs an
 * earlier Shooter call, and `body` is set by Target alone. The content root is static state, so
 * the fixture swaps it and puts the old one back.
 */
#include <filesystem>

#include "ability_fixture.h"
#include "engine/data/content.h"
#include "engine/fx/fx_types.h"
#include "game/hero/laser_attack.h"
#include "game/hero/player_health_manager.h"
#include "kit/ai_vehicle.h"
#include "kit/bike_components.h"
#include "kit/bike_control.h"
#include "kit/car_components.h"
#include "kit/vehicle_control.h"

namespace game::ability_test {
namespace {

class Laser : public AbilityTest {
 protected:
  // 20 frames a second: the beam burns 0.1 energy per frame.
  Laser() : AbilityTest(0.05f) {
    RegisterFxTypes();
    oldRoot = Content::Root();
    Content::SetRoot(std::filesystem::path(SKYHOOK_TEST_FIXTURES) / "content");
  }
  ~Laser() override { Content::SetRoot(oldRoot); }

  // The camera behind the hero at head height, looking along +Z; the hero with 1 energy.
  LaserAttack* Shooter(float energy = 1) {
    // The camera's z of -3 enters the expected numbers: with a range of 20 a shot that hits
    // nothing aims at z = 17.
    camera = MainCamera({0, 1.6f, -3});
    Hero({0, 0, 0});
    // A kinematic hero neither falls nor drifts, so the head and the aim stay put between frames.
    rb->SetIsKinematic(true);
    health = hero->AddComponent<PlayerHealthManager>();
    health->maxEnergy = energy;
    health->regainAfterSeconds = 1;
    laser = hero->AddComponent<LaserAttack>();
    laser->laserPrefab = {"templates/laser_beam.json", AssetLoaders::Load<Template>("templates/laser_beam.json")};
    laser->range = 20;
    laser->damage = 10;
    laser->forceToApplyOnObject = 5;
    laser->detectableLayers = Mask(kTargetLayer);
    tw.Step();
    return laser;
  }
  // A target in the line of fire: a box with a body (no gravity) and a damage probe.
  DamageProbe* Target(float healthLeft, float z = 5) {
    // The box is 1 wide, so its near face, where the beam strikes, lies half a unit before z: 4.5
    // for the default of 5.
    GameObject* go = Box("Target", {0, 1.6f, z}, Vec3(1), kTargetLayer);
    body = go->AddComponent<Rigidbody>();
    // Without gravity the box stays at beam height over several frames, and any speed along z
    // comes from the laser's push.
    body->SetUseGravity(false);
    auto* probe = go->AddComponent<DamageProbe>();
    probe->health = healthLeft;
    return probe;
  }
  // Frames with "Fire2" held (or not), as the input hub sends it every frame.
  void Fire(bool held = true, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      laser->SetLaserInput(held);
      tw.Step();
    }
  }

  std::filesystem::path oldRoot;
  GameObject* camera = nullptr;
  PlayerHealthManager* health = nullptr;
  LaserAttack* laser = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(Laser, DrainsTwoEnergyPerSecondAndStopsOnceEnergyIsNotAboveZero) {
  Shooter();
  // Set after Shooter's step, and chosen off the 0.1 grid so that no frame ends at exactly 0:
  // 0.25, 0.15, 0.05, -0.05.
  health->currentEnergy = 0.25f;
  Fire();
  ASSERT_TRUE(laser->beam());
  EXPECT_NEAR(health->GetEnergy(), 0.15f, 1e-5f);
  Fire();
  EXPECT_NEAR(health->GetEnergy(), 0.05f, 1e-5f);
  Fire();  // 0.05 is above 0: fires once more and ends below 0
  EXPECT_NEAR(health->GetEnergy(), -0.05f, 1e-5f);
  EXPECT_TRUE(laser->beam());
  Fire();  // blocked: the beam goes and the wish is dropped
  EXPECT_FALSE(laser->mayFire());
  EXPECT_FALSE(laser->fireWish());
  EXPECT_FALSE(laser->beam());
  EXPECT_NEAR(health->GetEnergy(), -0.05f, 1e-5f) << "no regain within the delay";

  // Resting, energy comes back only after the regain delay of 1 s, at 2 per second.
  int frames = 0;
  // Ends on the first frame that regains. The delay of 1 s is 20 frames, and that frame adds 2 ×
  // 0.05 = 0.1, from -0.05 to 0.05. The limits of 19 and 22 leave room for which frame the delay
  // is counted from and for rounding.
  while (health->GetEnergy() <= 0 && frames < 40) {
    Fire(false);
    ++frames;
  }
  EXPECT_GE(frames, 19);
  EXPECT_LE(frames, 22);
  EXPECT_NEAR(health->GetEnergy(), 0.05f, 1e-4f);
  Fire();
  EXPECT_TRUE(laser->beam()) << "energy above 0 again: the held button fires";
}

TEST_F(Laser, TheBeamStartsAtTheHeadWithTheRangeAsItsLengthAndAimsAtTheStrike) {
  Shooter();
  Target(100, 8);
  Fire();
  GameObject* beam = laser->beam();
  ASSERT_TRUE(beam);
  EXPECT_TRUE(beam->activeInHierarchy());
  auto* effect = beam->GetComponent<LaserBeam>();
  ASSERT_TRUE(effect);
  EXPECT_FLOAT_EQ(effect->maxLength(), 20);
  ExpectNear(beam->transform()->position(), head->position(), 1e-4f);
  // The target's centre is at z = 8, so its near face is at 8 - 0.5 = 7.5.
  Vec3 strike(0, 1.6f, 7.5f);
  ExpectNear(beam->transform()->forward(), math::Normalized(strike - head->position()), 0.01f);

  // Into the sky: aims at the point `range` ahead of the camera, and still burns energy.
  Destroy(GameObject::Find("Target"));
  // This frame runs after the target is destroyed and before the energy is read, so the difference
  // below covers exactly one frame without a target.
  Fire();
  float before = health->GetEnergy();
  Fire();
  ASSERT_TRUE(laser->beam());
  ASSERT_TRUE(laser->aimEnd());
  ExpectNear(laser->aimEnd()->position(), Vec3(0, 1.6f, 17), 1e-4f);
  ExpectNear(laser->beam()->transform()->forward(), math::Normalized(Vec3(0, 1.6f, 17) - head->position()), 0.01f);
  EXPECT_NEAR(before - health->GetEnergy(), 0.1f, 1e-5f);

  Fire(false);
  EXPECT_FALSE(laser->beam()) << "released: the beam goes";
}

TEST_F(Laser, DamagesAtTheRatePerSecondOnlyWhileHealthIsAboveZeroAndKeepsPushing) {
  // 10 energy keeps the laser from running dry. At 0.5 damage per frame the target goes 0.8, 0.3,
  // -0.2, so the second hit still counts and the third finds no health left.
  Shooter(10);
  DamageProbe* target = Target(0.8f);
  Fire();
  ASSERT_EQ(target->calls.size(), 1u);
  EXPECT_FLOAT_EQ(target->calls[0].amount, 10 * 0.05f);
  EXPECT_EQ(target->calls[0].attacker, hero->transform());
  EXPECT_NEAR(body->velocity().z, 5 * 0.05f, 1e-4f) << "a velocity change of force × frame time, away from the hero";
  Fire();
  EXPECT_EQ(target->calls.size(), 2u);
  EXPECT_NEAR(target->health, -0.2f, 1e-5f);
  float pushed = body->velocity().z;
  Fire();
  EXPECT_EQ(target->calls.size(), 2u) << "at or below 0 health: no more damage";
  EXPECT_GT(body->velocity().z, pushed) << "but the body is still pushed";
}

TEST_F(Laser, FindsTheBodyAndItsDamageContractUpTheHierarchy) {
  struct Case {
    const char* name;
    bool bodyOnParent;
    bool probeOnParent;
    bool probeOnPart;
    bool parentDamaged;
    bool partDamaged;
  };
  // The rule behind the cases: if a body is found on the struck part or above it, the damage
  // contract is looked for on that body's object, otherwise on the struck part itself. So a
  // contract on the parent is missed without a body, and one on the part is missed when the parent
  // holds the body.
  const Case cases[] = {
      {"body and contract on the parent", true, true, false, true, false},
      {"no body, contract on the struck part", false, false, true, false, true},
      {"no body, contract only on the parent", false, true, false, false, false},
      {"body on the parent, contract only on the part", true, false, true, false, false},
  };
  Shooter(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = tw.Create("Vehicle");
    parent->transform()->SetPosition({0, 1.6f, 6});
    GameObject* part = Box("Panel", {0, 1.6f, 5}, Vec3(1), kTargetLayer);
    part->transform()->SetParent(parent->transform(), true);
    Rigidbody* parentBody = nullptr;
    if (c.bodyOnParent) {
      parentBody = parent->AddComponent<Rigidbody>();
      parentBody->SetUseGravity(false);
    }
    DamageProbe* parentProbe = c.probeOnParent ? parent->AddComponent<DamageProbe>() : nullptr;
    DamageProbe* partProbe = c.probeOnPart ? part->AddComponent<DamageProbe>() : nullptr;
    Fire();
    EXPECT_EQ(parentProbe && !parentProbe->calls.empty(), c.parentDamaged);
    EXPECT_EQ(partProbe && !partProbe->calls.empty(), c.partDamaged);
    if (parentBody) {
      EXPECT_GT(parentBody->velocity().z, 0) << "the parent's body is pushed";
    }
    // Clears the line of fire, so that the next case's beam can't strike this case's panel. The
    // idle frame also drops the beam.
    Destroy(parent);
    Fire(false);
  }
}

TEST_F(Laser, LeavesAStruckCarOrBikeWithoutADriverAndNothingElse) {
  enum Kind { Car, Bike, CarFixturesOnly };
  const struct {
    const char* name;
    Kind kind;
    bool undriven;
  } cases[] = {{"car", Car, true}, {"bike", Bike, true}, {"car fixtures without a car controller", CarFixturesOnly, false}};
  Shooter(100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DamageProbe* probe = Target(50);
    GameObject* vehicle = probe->gameObject();
    auto* agent = vehicle->AddComponent<kit::AIVehicle>();
    agent->vehicleStatus = kit::VehicleStatus::AI;
    // Points into a component of the vehicle, so it may be read only until the vehicle is
    // destroyed at the end of the pass.
    bool* driving = nullptr;
    if (c.kind == Bike) {
      vehicle->AddComponent<kit::BikeControl>();
      driving = &vehicle->AddComponent<kit::BikeComponents>()->driving;
    } else {
      // The third kind gets the car's fixtures without the controller, which shows that the
      // controller decides: the driver stays and the status remains AI.
      if (c.kind == Car) vehicle->AddComponent<kit::VehicleControl>();
      driving = &vehicle->AddComponent<kit::CarComponents>()->driving;
    }
    *driving = true;
    Fire();
    EXPECT_EQ(*driving, !c.undriven);
    EXPECT_EQ(agent->vehicleStatus, c.undriven ? kit::VehicleStatus::EmptyOn : kit::VehicleStatus::AI);
    EXPECT_EQ(probe->calls.size(), 1u) << "and it is damaged as any target";
    EXPECT_GT(body->velocity().z, 0) << "and pushed";
    Destroy(vehicle);
    Fire(false);
  }
}

TEST_F(Laser, ABlockingStateDropsTheWishRemovesTheBeamAndLetsEnergyRegain) {
  for (const char* flag : {"isSprinting", "isHoldingWeapon", "grapple", "isCrawling"}) {
    SCOPED_TRACE(flag);
    // There is no hero on the first pass. Later passes replace both hero and camera, so no
    // animator flag, spent energy or second camera carries over.
    if (hero) {
      Destroy(hero);
      Destroy(camera);
    }
    tw.Step();
    Shooter(1);
    Fire(true, 2);
    ASSERT_TRUE(laser->beam());
    float afterFiring = health->GetEnergy();
    animator->SetBool(flag, true);
    Fire();
    EXPECT_FALSE(laser->beam());
    EXPECT_FALSE(laser->fireWish());
    // 25 frames are 1.25 s, longer than the delay of 1 s, while the button stays held: a blocked
    // shot must not count as firing, or the energy would not come back.
    Fire(true, 25);  // past the regain delay
    EXPECT_FALSE(laser->beam());
    EXPECT_GT(health->GetEnergy(), afterFiring) << "regains while blocked";
    animator->SetBool(flag, false);
    Fire();
    EXPECT_TRUE(laser->beam()) << "the block ends and the held button fires again";
  }
}

TEST_F(Laser, TheHeroFacesTheCameraHeadingOnlyWhileTheBeamExists) {
  Shooter();
  // The pitch of 10 shows that the hero takes over the camera's yaw alone and stays upright.
  camera->transform()->SetEulerAngles({10, 30, 0});
  hero->transform()->SetEulerAngles({0, 0, 0});
  Fire(false);
  EXPECT_NEAR(hero->transform()->eulerAngles().y, 0, 1e-3f);
  Fire();
  Vec3 e = hero->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.y, 30, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  Fire(false);
  // Turned only after the beam is gone, so the hero must keep the 30 from the last shot.
  camera->transform()->SetEulerAngles({0, 80, 0});
  Fire(false);
  EXPECT_NEAR(hero->transform()->eulerAngles().y, 30, 1e-3f);
}

TEST_F(Laser, AHeroRemovedWhileFiringTakesItsBeamAndAimPointAlong) {
  Shooter();
  Fire();
  // A Ref tests false once its object is gone, where a raw pointer would dangle after the hero is
  // destroyed.
  Ref<GameObject> beam(laser->beam());
  Ref<Transform> end(laser->aimEnd());
  ASSERT_TRUE(beam);
  ASSERT_TRUE(end);
  Destroy(hero);
  tw.Step();
  EXPECT_FALSE(beam);
  EXPECT_FALSE(end);
}

TEST_F(Laser, WithoutABeamTemplateItSpendsEnergyButShowsAndLogsNothing) {
  Shooter();
  laser->laserPrefab = {};
  LogSink::Clear();
  Fire(true, 3);
  EXPECT_FALSE(laser->beam());
  EXPECT_LT(health->GetEnergy(), 1.0f);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(LogSink::Lines().empty()) << LogSink::Lines().front().text;
}

}  // namespace
}  // namespace game::ability_test
