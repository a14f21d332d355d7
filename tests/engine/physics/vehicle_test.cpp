// Raycast vehicles: a car rests on its springs, drives, turns and brakes to a stop; a bike
// stands up, rides straight and leans into a turn; the wheel meshes follow the wheels.
#include <algorithm>
#include <cmath>

#include "engine/physics/raycast_vehicle.h"
#include "physics_fixture.h"

namespace engine::physics_test {
namespace {

class VehicleTest : public PhysicsTest {
 protected:
  VehicleTest() { Box("ground", {0, -0.5f, 0}, {600, 1, 600}); }

  struct Built {
    Rigidbody* body;
    RaycastVehicle* vehicle;
    std::vector<Transform*> meshes;
  };

  // A car: 1.8 × 0.6 × 4 m, 1200 kg, four wheels of 0.35 m on 0.3 m springs, the front ones steered,
  // the rear ones powered.
  Built Car(const Vec3& at = {0, 1, 0}) {
    GameObject* go = Box("car", at, {1.8f, 0.6f, 4});
    Rigidbody* rb = Body(go);
    rb->SetMass(1200);
    auto* v = go->AddComponent<RaycastVehicle>();
    std::vector<Transform*> meshes;
    for (Vec3 p : {Vec3(-0.8f, -0.3f, 1.4f), Vec3(0.8f, -0.3f, 1.4f), Vec3(-0.8f, -0.3f, -1.4f), Vec3(0.8f, -0.3f, -1.4f)}) {
      VehicleWheel w;
      w.position = p;
      w.steered = p.z > 0;
      w.powered = p.z < 0;
      GameObject* mesh = Object("wheel", at + p, go->transform());
      w.wheel = mesh->transform();
      meshes.push_back(mesh->transform());
      v->wheels.push_back(w);
    }
    return {rb, v, meshes};
  }

  // A bike: 0.4 × 0.6 × 1.8 m, 200 kg, a steered front wheel and a powered rear one, in line.
  Built Bike(float strength, float rollDegrees) {
    GameObject* go = Box("bike", {0, 1, 0}, {0.4f, 0.6f, 1.8f});
    go->transform()->SetRotation(math::Euler(0, 0, rollDegrees));
    Rigidbody* rb = Body(go);
    rb->SetMass(200);
    auto* v = go->AddComponent<RaycastVehicle>();
    for (float z : {0.75f, -0.75f}) {
      VehicleWheel w;
      w.position = {0, -0.3f, z};
      w.steered = z > 0;
      w.powered = z < 0;
      w.suspensionStiffness = 40;
      w.rollInfluence = 0.05f;
      v->wheels.push_back(w);
    }
    v->uprightStrength = strength;
    v->uprightDamping = strength > 0 ? 30 : 0;
    v->maxLean = 30;
    return {rb, v, {}};
  }

  void Run(float seconds) { tw.Step(static_cast<int>(std::lround(seconds / 0.02f))); }
  static float Heading(const Rigidbody* rb) {
    Vec3 f = rb->rotation() * Vec3(0, 0, 1);
    return std::atan2(f.x, f.z) * 57.2958f;  // positive: turned right
  }
  static float Uprightness(const Rigidbody* rb) { return glm::dot(rb->rotation() * Vec3(0, 1, 0), Vec3(0, 1, 0)); }
};

TEST_F(VehicleTest, CarRestsOnItsSuspensionWithTheWheelsOnTheGround) {
  Built car = Car();
  Run(3);
  ASSERT_TRUE(car.vehicle->IsSimulated());
  EXPECT_LT(glm::length(car.body->velocity()), 0.05f);
  EXPECT_GT(Uprightness(car.body), 0.999f);
  // Held by the springs, not by its box: the box's bottom stays clear of the ground.
  const float y = car.body->position().y;
  EXPECT_GT(y - 0.3f, 0.1f);
  EXPECT_LT(y, 0.65f);  // the springs gave under its weight
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(car.vehicle->IsGrounded(i));
    EXPECT_GT(car.vehicle->SuspensionLength(i), 0.1f);
    EXPECT_LT(car.vehicle->SuspensionLength(i), 0.3f);
    EXPECT_NEAR(car.meshes[i]->position().y, 0.35f, 0.03f);  // the mesh sits where the wheel touches
  }
}

TEST_F(VehicleTest, CarAcceleratesTurnsEitherWayAndBrakesToAStop) {
  for (float steer : {20.0f, -20.0f}) {
    SCOPED_TRACE(steer);
    Built car = Car({steer * 5, 1, 0});
    const Vec3 start = car.body->position();
    Run(1);
    car.vehicle->SetEngineForce(5000);
    Run(3);
    EXPECT_GT(car.vehicle->forwardSpeed(), 5.0f);
    EXPECT_GT(car.body->position().z - start.z, 8.0f);
    EXPECT_NEAR(car.body->position().x, start.x, 0.3f);  // straight on
    EXPECT_NEAR(Heading(car.body), 0, 1.0f);
    // Rear wheels roll forward: the mesh's top turns towards +Z.
    EXPECT_NE(car.meshes[2]->rotation() * Vec3(0, 1, 0), Vec3(0, 1, 0));

    car.vehicle->SetSteering(steer);
    Run(0.5f);
    // The front wheel meshes point where the wheels steer.
    const Vec3 meshForward = glm::inverse(car.body->rotation()) * car.meshes[0]->rotation() * Vec3(1, 0, 0);
    EXPECT_NEAR(std::atan2(-meshForward.z, meshForward.x) * 57.2958f, steer, 1.0f);
    Run(1.5f);
    const float heading = Heading(car.body);
    EXPECT_GT(heading * steer, 0) << heading;  // turned the way it steered
    EXPECT_GT(std::abs(heading), 25.0f);
    EXPECT_GT(Uprightness(car.body), 0.98f);  // on its wheels through the turn

    car.vehicle->SetSteering(0);
    car.vehicle->SetEngineForce(0);
    car.vehicle->SetBrake(9000);
    Run(3);
    EXPECT_LT(std::abs(car.vehicle->forwardSpeed()), 0.1f);
    EXPECT_LT(glm::length(car.body->velocity()), 0.1f);
    Destroy(car.body->gameObject());
    tw.Step();
  }
}

TEST_F(VehicleTest, ACoastingCarRollsOnWhileABrakedOneStops) {
  Built coasting = Car({-5, 1, 0});
  Built braked = Car({5, 1, 0});
  Run(1);
  for (Built* c : {&coasting, &braked}) {
    c->body->SetVelocity({0, 0, 8});
  }
  braked.vehicle->SetBrake(6000);
  Run(2);
  EXPECT_GT(coasting.vehicle->forwardSpeed(), 6.0f);
  EXPECT_LT(braked.vehicle->forwardSpeed(), 0.1f);
}

TEST_F(VehicleTest, BikeNeedsItsUprightHelpToStand) {
  Built unaided = Bike(0, 4);
  Run(3);
  EXPECT_LT(Uprightness(unaided.body), std::cos(20 / 57.2958f));  // tipped over
  Destroy(unaided.body->gameObject());
  tw.Step();
  Built helped = Bike(200, 4);
  Run(3);
  EXPECT_GT(Uprightness(helped.body), 0.999f);
}

TEST_F(VehicleTest, BikeRidesStraightAndLeansIntoATurn) {
  for (float steer : {8.0f, -8.0f}) {
    SCOPED_TRACE(steer);
    Built bike = Bike(200, 0);
    Run(1);
    bike.vehicle->SetEngineForce(600);
    float worst = 1;
    for (int i = 0; i < 150; ++i) {
      tw.Step();
      worst = std::min(worst, Uprightness(bike.body));
    }
    EXPECT_GT(worst, 0.995f);
    EXPECT_GT(bike.vehicle->forwardSpeed(), 6.0f);
    EXPECT_NEAR(Heading(bike.body), 0, 2.0f);

    bike.vehicle->SetEngineForce(300);
    bike.vehicle->SetSteering(steer);
    worst = 1;
    for (int i = 0; i < 60; ++i) {
      tw.Step();
      worst = std::min(worst, Uprightness(bike.body));
      ASSERT_TRUE(bike.vehicle->IsGrounded(0) || bike.vehicle->IsGrounded(1)) << "step " << i;
    }
    EXPECT_GT(worst, std::cos(40 / 57.2958f));  // never far past its largest lean (30°)
    const float heading = Heading(bike.body);
    EXPECT_GT(heading * steer, 20.0f) << heading;
    // Leaning in: the top tips to the inside of the turn.
    const Vec3 up = bike.body->rotation() * Vec3(0, 1, 0);
    const Vec3 right = bike.body->rotation() * Vec3(1, 0, 0);
    const float tip = glm::dot(up - Vec3(0, glm::dot(up, Vec3(0, 1, 0)), 0), glm::normalize(Vec3(right.x, 0, right.z)));
    EXPECT_GT(tip * steer, 0.05f) << tip;
    Destroy(bike.body->gameObject());
    tw.Step();
  }
}

TEST_F(VehicleTest, AParkedCarSleepsAndDrivesOffWhenDriven) {
  Built car = Car();
  GameObject* wall = Box("wall", {0, 1, 4}, {6, 2, 1});
  Run(4);
  EXPECT_TRUE(car.body->IsSleeping());  // parked, it costs a step nothing
  const Vec3 meshAtRest = car.meshes[0]->position();
  Run(0.5f);
  EXPECT_EQ(car.meshes[0]->position(), meshAtRest);
  // Driven against the wall it pushes on, awake, however long it stands there.
  car.vehicle->SetEngineForce(3000);
  Run(5);
  EXPECT_FALSE(car.body->IsSleeping());
  EXPECT_LT(car.body->position().z, 2.0f);
  Destroy(wall);
  Run(2);
  EXPECT_GT(car.vehicle->forwardSpeed(), 2.0f);
}

TEST_F(VehicleTest, WheelMeshesKeepTheirRestPoseWhenTheVehicleIsBuiltAgain) {
  Built car = Car();
  car.meshes[0]->SetRotation(math::Euler(0, 0, 90));  // a cylinder laid on its side, as a wheel
  Run(1);
  car.vehicle->SetSteering(25);
  Run(0.5f);
  car.vehicle->Rebuild();  // while steered
  Run(0.1f);
  car.vehicle->SetSteering(0);
  Run(0.5f);
  const Quat local = glm::inverse(car.body->rotation()) * car.meshes[0]->rotation();
  EXPECT_NEAR(std::abs(glm::dot(local * Vec3(0, 1, 0), Vec3(-1, 0, 0))), 1.0f, 1e-3f);  // axle across again
}

TEST_F(VehicleTest, ReadFromDataAndLetGoWithItsBody) {
  tw.Load(R"({"objects": [{"id": "car", "name": "Car", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [1.8, 0.6, 4]}}, {"type": "Rigidbody", "fields": {"mass": 1000}},
      {"type": "RaycastVehicle", "fields": {"groundLayers": ["Default"], "wheels": [
        {"wheel": {"ref": "w"}, "position": [0, -0.3, 1.4], "radius": 0.4, "steered": true},
        {"position": [-0.8, -0.3, -1.4], "powered": true}, {"position": [0.8, -0.3, -1.4], "powered": true}]}}],
      "children": [{"id": "w", "name": "W", "position": [0, -0.3, 1.4]}]}]})");
  GameObject* car = GameObject::Find("Car");
  ASSERT_NE(car, nullptr);
  auto* v = car->GetComponent<RaycastVehicle>();
  ASSERT_EQ(v->wheels.size(), 3u);
  EXPECT_FLOAT_EQ(v->wheels[0].radius, 0.4f);
  Run(2);
  ASSERT_TRUE(v->IsSimulated());
  EXPECT_TRUE(v->IsGrounded(0));
  EXPECT_NEAR(v->wheels[0].wheel->position().y, 0.4f, 0.03f);
  Destroy(car->GetComponent<Rigidbody>());
  tw.Step();
  EXPECT_FALSE(v->IsSimulated());
  EXPECT_EQ(v->forwardSpeed(), 0);
  Destroy(car);
  tw.Step(3);
}

}  // namespace
}  // namespace engine::physics_test
