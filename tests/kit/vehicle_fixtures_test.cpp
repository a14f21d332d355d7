// The kit's vehicle fixtures, traffic agent and road graph read from data, and the driver rule:
// a driver of a vehicle that is no longer driven is ordered out while the rule says so.
#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "kit/ai_vehicle.h"
#include "kit/bike_components.h"
#include "kit/car_components.h"
#include "kit/node.h"
#include "kit/player_camera.h"
#include "kit/vehicle_control.h"
#include "kit/vehicle_driver.h"
#include "kit/ways_control.h"

namespace kit {
namespace {
using namespace engine;

// Stands in for the game's components on a seated agent: counts the orders.
struct CountingDriver : Behaviour, VehicleDriver {
  // Counts calls instead of setting a flag, so a test can tell one order from the same order
  // repeated on the next step.
  int orders = 0;
  void AbandonVehicle() override { ++orders; }
};

// Loads one scene and reads the values back through typed components. The type registrations come
// before the load because the data names its components by type string, AudioSource among them.
TEST(VehicleFixtures, ReadEveryFieldFromData) {
  engine::testing::TestWorld tw;
  RegisterAudioTypes();
  RegisterKitTypes();
  // The result holds the top-level objects in file order: 0 is the car, 1 is N1 and 2 is J, while
  // the nested Seat takes no index here. The car refers to n1 before it is defined, and n1 and j
  // refer to each other, so references must resolve whatever the order.
  auto objects = tw.Load(R"({"objects": [
    {"id": "car", "name": "Car", "tag": "Vehicle", "components": [
      {"type": "AIVehicle", "fields": {"vehicleStatus": "AI", "currentNode": {"ref": "n1"}, "forceBrake": true}},
      {"type": "VehicleControl", "fields": {"maxSteerAngle": 30, "carSounds": {"openDoor": {"ref": "car", "component": "AudioSource"}}}},
      {"type": "AudioSource"},
      {"type": "CarComponents", "fields": {"sitPoint": {"ref": "seat"}, "door": {"ref": "seat"}, "handleTrigger": {"ref": "seat"},
        "driving": true, "cameraViewSetting": {"cameraViews": [{"ref": "seat"}], "distance": 7, "height": 2.5, "Angle": 12}}}],
     "children": [{"id": "seat", "name": "Seat"}]},
    {"id": "n1", "name": "N1", "components": [{"type": "Node", "fields": {"previousNode": {"ref": "j"}, "nextNode": null}}]},
    {"id": "j", "name": "J", "components": [{"type": "WaysControl", "fields": {"ways": 2, "way1": {"ref": "n1"}, "way2": {"ref": "n1"}}}]}
  ]})");
  GameObject* car = objects[0];
  auto* agent = car->GetComponent<AIVehicle>();
  EXPECT_EQ(agent->vehicleStatus, VehicleStatus::AI);
  EXPECT_TRUE(agent->forceBrake);
  EXPECT_EQ(agent->currentNode->gameObject()->name, "N1");
  auto* fixtures = car->GetComponent<CarComponents>();
  EXPECT_TRUE(fixtures->driving);
  EXPECT_EQ(fixtures->sitPoint->gameObject()->name, "Seat");
  EXPECT_EQ(fixtures->cameraViewSetting.cameraViews.size(), 1u);
  EXPECT_FLOAT_EQ(fixtures->cameraViewSetting.Angle, 12);
  // The reference names an object and a component on it, here the AudioSource listed after the
  // VehicleControl that points to it.
  EXPECT_TRUE(car->GetComponent<VehicleControl>()->carSounds.openDoor);
  auto* junction = objects[2]->GetComponent<WaysControl>();
  EXPECT_EQ(junction->ways, 2);
  EXPECT_EQ(junction->Way(2)->gameObject()->name, "N1");
  // With two exits set, 3 is an unfilled slot and 5 lies past way4. Both must give an empty
  // reference, not an error.
  EXPECT_FALSE(junction->Way(3));
  EXPECT_FALSE(junction->Way(5));
  EXPECT_EQ(objects[1]->GetComponent<Node>()->previousNode->gameObject()->name, "J");
}

TEST(VehicleFixtures, StatusValuesAreFixedAndUnknownOnesRefused) {
  engine::testing::TestWorld tw;
  RegisterKitTypes();
  auto objects = tw.Load(R"({"objects": [{"name": "A", "components": [{"type": "AIVehicle", "fields": {"vehicleStatus": 3}}]}]})");
  EXPECT_EQ(objects[0]->GetComponent<AIVehicle>()->vehicleStatus, VehicleStatus::Player);
  // Data may hold the status as a number, as the 3 loaded above, so renumbering the enum would
  // change the meaning of such data without any error.
  EXPECT_EQ(static_cast<int>(VehicleStatus::EmptyOff), 0);
  EXPECT_EQ(static_cast<int>(VehicleStatus::EmptyOn), 1);
  EXPECT_EQ(static_cast<int>(VehicleStatus::AI), 2);
  try {
    tw.Load(R"({"objects": [{"name": "B", "components": [{"type": "AIVehicle", "fields": {"vehicleStatus": "Parked"}}]}]})");
    ADD_FAILURE() << "unknown status accepted";
  } catch (const std::exception& e) {
    // The message must quote the rejected value and list the accepted names, in the order of their
    // numbers 0 to 3.
    EXPECT_NE(std::string(e.what()).find("'Parked' is not one of EmptyOff, EmptyOn, AI, Player"), std::string::npos)
        << e.what();
  }
}

// A vehicle with a seated driver, stepped one frame under the given fixtures.
struct Seated {
  // Plain pointers to objects of the caller's TestWorld, so use them only while that world lives.
  GameObject* vehicle;
  GameObject* driver;
  CountingDriver* orders;
};

// Seats the driver as vehicle, seat, driver and fills in the fixture before the single step, so
// the rule sees a complete setup and has already run when this returns.
Seated MakeSeated(engine::testing::TestWorld& tw, bool bike, bool driving, VehicleStatus status, const char* driverTag) {
  GameObject* v = tw.Create(bike ? "Bike" : "Car");
  v->AddComponent<AIVehicle>()->vehicleStatus = status;
  GameObject* seat = tw.Create("Seat", v->transform());
  GameObject* d = tw.Create("Driver", seat->transform());
  // A world position set after parenting. DriverRule checks that x is still 3 once the driver is
  // detached.
  d->transform()->SetPosition(Vec3(3, 1, 2));
  d->tag = driverTag;
  auto* orders = d->AddComponent<CountingDriver>();
  if (bike) {
    auto* f = v->AddComponent<BikeComponents>();
    f->sitPoint = seat->transform();
    f->driver = d->transform();
    f->driving = driving;
  } else {
    auto* f = v->AddComponent<CarComponents>();
    f->sitPoint = seat->transform();
    f->driver = d->transform();
    f->driving = driving;
  }
  tw.Step();
  return {v, d, orders};
}

// The cases show that a car orders its driver out when driving is false and the status is AI,
// while EmptyOn leaves the driver seated. A bike does so under EmptyOn too. The last case has
// status AI and driving false, so only the Player tag keeps that rider on.
TEST(VehicleFixtures, DriverRule) {
  struct Case {
    const char* what;
    bool bike, driving;
    VehicleStatus status;
    const char* tag;
    // Expected outcome: the order, the cleared driver reference and the detached transform go
    // together, or none of them happens.
    bool out;
  } cases[] = {
      {"car stopped while the agent drives", false, false, VehicleStatus::AI, "Untagged", true},
      {"car still driven", false, true, VehicleStatus::AI, "Untagged", false},
      {"car left with the engine on", false, false, VehicleStatus::EmptyOn, "Untagged", false},
      {"car the hero drives", false, false, VehicleStatus::Player, "Player", false},
      {"bike stopped, any status", true, false, VehicleStatus::EmptyOn, "Untagged", true},
      {"bike still ridden", true, true, VehicleStatus::AI, "Untagged", false},
      {"bike the hero rides", true, false, VehicleStatus::AI, "Player", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so no vehicle or driver of an earlier case is stepped again.
    engine::testing::TestWorld tw;
    RegisterKitTypes();
    Seated s = MakeSeated(tw, c.bike, c.driving, c.status, c.tag);
    EXPECT_EQ(s.orders->orders, c.out ? 1 : 0);
    Ref<Transform> driver = c.bike ? s.vehicle->GetComponent<BikeComponents>()->driver
                                   : s.vehicle->GetComponent<CarComponents>()->driver;
    EXPECT_EQ(!driver, c.out);
    EXPECT_EQ(s.driver->transform()->parent() == nullptr, c.out);
    EXPECT_NEAR(s.driver->transform()->position().x, 3, 1e-4);  // keeps its place when unparented
    tw.Step();
    EXPECT_EQ(s.orders->orders, c.out ? 1 : 0);  // told once: the fixtures forgot it
  }
}

// The dummy has no VehicleDriver to receive the order, yet the reference must still be cleared and
// the transform detached. The test leaves driving unset and so relies on its default being false.
TEST(VehicleFixtures, DriverWithoutGameComponentsIsStillLetGo) {
  engine::testing::TestWorld tw;
  RegisterKitTypes();
  GameObject* car = tw.Create("Car");
  car->AddComponent<AIVehicle>()->vehicleStatus = VehicleStatus::AI;
  GameObject* dummy = tw.Create("Dummy", car->transform());
  car->AddComponent<CarComponents>()->driver = dummy->transform();
  tw.Step();
  EXPECT_FALSE(car->GetComponent<CarComponents>()->driver);
  EXPECT_EQ(dummy->transform()->parent(), nullptr);
}

}  // namespace
}  // namespace kit
