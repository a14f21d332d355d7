// Vehicles' health: hits leave a vehicle undriven; below a quarter it burns 0.1 a frame until it
// explodes, is thrown up, turns burnt, kills whoever sits in it and goes 30 s later, setting the
// one still seated down first.
#include "city_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "game/hero/player_health_manager.h"
#include "game/vehicles/cop_vehicle_ai.h"
#include "kit/ai_vehicle.h"
#include "kit/bike_components.h"
#include "kit/bike_control.h"
#include "kit/car_components.h"
#include "kit/vehicle_control.h"

namespace game::city_test {
namespace {

// The fields below describe the vehicle built by the latest call to Car, so a test that builds
// several looks at the newest one. Occupant relies on seatPoint and therefore has to come after
// Car.
class VehicleHealth : public CityTest {
 protected:
  // 20 frames a second. A car on the ground with its fixtures, a seat, a fire child and a body.
  VehicleHealth() : CityTest(0.05f) { Ground(); }

  // Builds the vehicle inactive and switches it on once its fields are set, so no component starts
  // up with maxHealth, fireEffect or bodyParts still unset. With withKit false there is no agent
  // and no fixtures component, so nothing names the seat, though the seat object itself still
  // exists.
  VehicleHealthManager* Car(float maxHealth = 100, bool withKit = true, bool bike = false) {
    GameObject* go = tw.Create("Car");
    go->SetActive(false);
    go->tag = "Vehicle";
    go->layer = LayerMask::NameToLayer("Vehicle");
    // The box is 1.4 high, so with its centre at 0.75 the underside starts 0.05 above y = 0 and
    // the car drops a little before it rests.
    go->transform()->SetPosition({0, 0.75f, 0});
    go->AddComponent<BoxCollider>()->SetSize({1.8f, 1.4f, 4.2f});
    go->AddComponent<Rigidbody>()->SetMass(1200);
    GameObject* seat = tw.Create("SitPoint", go->transform());
    seat->transform()->SetLocalPosition({-0.4f, 0.2f, 0});
    if (withKit) {
      agent = go->AddComponent<kit::AIVehicle>();
      agent->vehicleStatus = kit::VehicleStatus::AI;
      if (bike) {
        go->AddComponent<kit::BikeControl>();
        auto* fixtures = go->AddComponent<kit::BikeComponents>();
        fixtures->sitPoint = seat->transform();
        // Cars and bikes keep this flag in different component types. Pointing at it lets a test
        // read either in the same way, for as long as that component lives.
        driving = &fixtures->driving;
      } else {
        go->AddComponent<kit::VehicleControl>();
        auto* fixtures = go->AddComponent<kit::CarComponents>();
        fixtures->sitPoint = seat->transform();
        driving = &fixtures->driving;
      }
      *driving = true;
    }
    fire = tw.Create("Fire", go->transform());
    GameObject* panel = tw.Create("Body", go->transform());
    paint = panel->AddComponent<MeshRenderer>();
    auto* health = go->AddComponent<VehicleHealthManager>();
    health->maxHealth = maxHealth;
    health->fireEffect = fire;
    health->bodyParts = {paint};
    auto* cleanup = go->AddComponent<DistanceCleanup>();
    cleanup->vehicle = true;
    // A counted vehicle is one the population's numbers include, so its explosion has to take one
    // off them.
    cleanup->counted = true;
    go->SetActive(true);
    seatPoint = seat->transform();
    return health;
  }

  // Someone in the seat who can be hurt: a person of the city.
  NPCHealthManager* Occupant() {
    // The 60 is the health the explosion test starts its sum from.
    NPCHealthManager* driver = Person(seatPoint->position(), 60, false);
    // Seated: carried by the vehicle, not pushing it.
    driver->GetComponent<Rigidbody>()->SetIsKinematic(true);
    driver->GetComponent<CapsuleCollider>()->SetIsTrigger(true);
    tw.Step();  // the mover sets itself free when it starts; boarding seats it after that
    // Parenting with the world position kept leaves the driver where he was created, at the seat,
    // and makes him a child the vehicle can find through sitPoint.
    driver->transform()->SetParent(seatPoint, true);
    return driver;
  }

  kit::AIVehicle* agent = nullptr;
  bool* driving = nullptr;
  GameObject* fire = nullptr;
  MeshRenderer* paint = nullptr;
  Transform* seatPoint = nullptr;
};

TEST_F(VehicleHealth, EveryHitLeavesTheVehicleUndrivenAndAQuarterLeftDoesNotBurnYet) {
  for (bool bike : {false, true}) {
    SCOPED_TRACE(bike ? "bike" : "car");
    VehicleHealthManager* car = Car(100, true, bike);
    tw.Step();
    EXPECT_FALSE(fire->activeSelf()) << "the fire starts out";
    // 100 - 75 = 25 is exactly a quarter of 100. The fire needs less than that, so the further
    // 0.01 below, giving 24.99, is what lights it.
    car->GetDamage(75, Attacker({0, 0, 5}));
    EXPECT_FALSE(*driving);
    EXPECT_EQ(agent->vehicleStatus, kit::VehicleStatus::EmptyOn);
    EXPECT_FLOAT_EQ(car->GetCurrentHealth(), 25);
    EXPECT_FALSE(fire->activeSelf()) << "exactly a quarter";
    // Burning would take 0.1 in each of these five frames and leave 24.5.
    tw.Step(5);
    EXPECT_FLOAT_EQ(car->GetCurrentHealth(), 25) << "nor does it burn";
    car->GetDamage(0.01f, nullptr);
    EXPECT_TRUE(fire->activeSelf()) << "any lower: fire";
    // The first vehicle has to be gone before the next pass builds the bike at the same spot.
    Destroy(car->gameObject());
    tw.Step();
  }
}

TEST_F(VehicleHealth, BurningTakesATenthAFrameUntilItExplodesThrownUpAndBurnt) {
  Population();
  // Starts at 2 so that one explosion shows as a drop to 1, and a second, wrong one would show as
  // 0.
  population->currentVehicles = 2;
  VehicleHealthManager* car = Car(100);
  car->explosionEffect = Asset<Template>("templates/people/hit_blood.json");  // any effect
  car->explosionSound = Asset<AudioClip>("sounds/explosion.json");
  auto burnt = std::make_shared<Material>();
  car->destroyedMaterial = burnt;
  int destroyed = 0;
  car->OnDie.AddListener([&] { ++destroyed; });
  NPCHealthManager* driver = Occupant();
  tw.Step(10);  // settled on the ground
  car->GetDamage(99, Attacker({0, 0, 5}));  // 1 left: ten burning frames
  ASSERT_TRUE(car->burning());
  Rigidbody* body = car->GetComponent<Rigidbody>();
  // Nine frames at 0.1 bring the health from 1 down to about 0.1, so the car has to be alive after
  // each of them.
  for (int frame = 1; frame < 10; ++frame) {
    tw.Step();
    ASSERT_TRUE(car->alive()) << frame;
    EXPECT_NEAR(car->GetCurrentHealth(), 1 - 0.1f * frame, 1e-4f);
  }
  tw.Step(2);  // float steps of 0.1 may leave a crumb for one frame more
  EXPECT_FALSE(car->alive());
  EXPECT_EQ(destroyed, 1);
  // Read within a frame or two of the explosion, before gravity has used up the upward speed.
  EXPECT_GT(body->velocity().y, 3) << "thrown up";
  EXPECT_EQ(paint->sharedMaterial, burnt);
  EXPECT_EQ(population->currentVehicles, 1);
  EXPECT_EQ(KillsCounted(), 2) << "the car and its driver";
  bool effectOnCar = false;
  // The effect is parented to the car, so it is looked for among the car's children, under the
  // name of the template's instance.
  for (Transform* child : car->transform()->children()) effectOnCar |= child->gameObject()->name == "HitBlood(Clone)";
  EXPECT_TRUE(effectOnCar);
  GameObject* blast = nullptr;
  for (GameObject* go : tw.world().AllGameObjects())
    if (go->name == "audioObj") blast = go;
  ASSERT_NE(blast, nullptr);
  EXPECT_TRUE(blast->GetComponent<AudioSource>()->isPlaying());
  // A Ref turns false once its object is destroyed, whereas the raw pointer could not be tested
  // after that.
  Ref<GameObject> blastRef = blast;

  EXPECT_FALSE(driver->alive()) << "the occupant dies";
  // The blast deals 5000 and health is not held at zero: 60 - 5000 = -4940.
  EXPECT_FLOAT_EQ(driver->GetCurrentHealth(), 60 - 5000);

  car->GetDamage(50, nullptr);  // a wreck takes no more
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(population->currentVehicles, 1);

  tw.StepSeconds(3.1f);
  EXPECT_FALSE(blastRef) << "the blast's sound object goes after 3 s";
  Ref<GameObject> wreck = car->gameObject();
  // 3.1 + 26.5 = 29.6 s, plus the frame or so already stepped since the explosion, is still short
  // of 30. The next 0.6 s passes it.
  tw.StepSeconds(26.5f);
  EXPECT_TRUE(Alive(wreck));
  tw.StepSeconds(0.6f);
  EXPECT_FALSE(wreck) << "removed 30 s after the explosion";
}

// Destroying an object takes its children with it, so a hero still parented to the seat would
// vanish with the wreck. He has to be unparented first, dead or not.
TEST_F(VehicleHealth, TheHeroInTheSeatTakesTheBlastAndStaysInTheWorldWhenTheWreckGoes) {
  VehicleHealthManager* car = Car(10);
  GameObject* hero = tw.Create("Hero");
  hero->SetActive(false);
  hero->tag = "Player";
  auto* heroHealth = hero->AddComponent<PlayerHealthManager>();
  heroHealth->maxHealth = 100;
  hero->SetActive(true);
  hero->transform()->SetParent(seatPoint, false);
  car->GetComponent<kit::CarComponents>()->driver = hero->transform();
  tw.Step();
  // 10 - 10 = 0, and the explosion happens inside this call: the hero's death is checked without a
  // step in between.
  car->GetDamage(10, nullptr);
  EXPECT_FALSE(heroHealth->isAlive);
  EXPECT_FLOAT_EQ(heroHealth->GetCurrentHealth(), 100 - 5000);
  Ref<GameObject> heroRef = hero;
  Ref<GameObject> wreck = car->gameObject();
  tw.StepSeconds(31);
  EXPECT_FALSE(wreck);
  ASSERT_TRUE(heroRef) << "the hero does not go with the car";
  EXPECT_EQ(hero->transform()->parent(), nullptr);
}

// The car is still marked as counted, yet the ordinary vehicle count stays at 3. The counters all
// start above zero, so a decrement of the wrong one would show.
TEST_F(VehicleHealth, APoliceCarLowersThePoliceCarCountOnlyAndStillCountsAsAKill) {
  Population();
  population->currentVehicles = 3;
  wanted->currentNumberOfCopVehiclesInScene = 2;
  wanted->currentNumberOfCopNpcsInScene = 2;
  VehicleHealthManager* car = Car(10);
  car->GetComponent<DistanceCleanup>()->cop = true;
  car->gameObject()->AddComponent<CopVehicleAI>();  // what makes it a police car
  tw.Step();
  car->GetDamage(10, nullptr);
  EXPECT_EQ(wanted->currentNumberOfCopVehiclesInScene, 1);
  EXPECT_EQ(wanted->currentNumberOfCopNpcsInScene, 2);
  EXPECT_EQ(population->currentVehicles, 3);
  EXPECT_EQ(KillsCounted(), 1);
}

// With a maximum of 0 the vehicle has no health to lose, and the hit goes straight to the
// explosion. The part of GetDamage that stops the driving, seen in the first test, is not reached.
TEST_F(VehicleHealth, AVehicleAtZeroExplodesOnItsFirstHitWithoutTouchingItsDriving) {
  VehicleHealthManager* car = Car(0);
  tw.Step();
  car->GetDamage(1, nullptr);
  EXPECT_FALSE(car->alive());
  EXPECT_TRUE(*driving);
  EXPECT_EQ(agent->vehicleStatus, kit::VehicleStatus::AI);
}

TEST_F(VehicleHealth, WithoutTheKitItTakesDamageExplodesAndKillsNoOne) {
  VehicleHealthManager* car = Car(20, false);
  NPCHealthManager* bystander = Occupant();  // on the seat object, but no fixtures name it
  tw.Step();
  // 20 - 19 = 1 is under a quarter of 20, which is 5, so it burns. The next hit of 5 finishes it
  // at once, with no burning frame in between.
  car->GetDamage(19, nullptr);
  EXPECT_TRUE(car->burning());
  car->GetDamage(5, nullptr);
  EXPECT_FALSE(car->alive());
  EXPECT_TRUE(bystander->alive());
}

}  // namespace
}  // namespace game::city_test
