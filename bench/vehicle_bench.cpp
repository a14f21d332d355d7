// Vehicles: N cars driving in circles on a ground box, once through the engine (Rigidbody,
// BoxCollider and RaycastVehicle components, the wheel meshes placed after every step) and
// once written directly on Bullet's btRaycastVehicle.
//
// Each round builds both scenes and runs the same fixed number of steps in each, taking turns
// step by step (who goes first alternates), everything pinned to one core, timed in this
// thread's processor time. For every size the program prints the median over the rounds of
// the time per step on each side and of each round's ratio (engine / raw Bullet), with the
// lowest and highest ratio beside it.
//
// The two sides do the same work: the same 1200 kg box bodies with the same four wheels
// (radius, springs, dampers, grip), the same inputs every step (steering, engine force and
// brake set on every wheel), wheel rays that skip the car's own body, one step of 0.02 s, and
// every wheel's pose read back after the step (the engine puts it on the wheel's Transform).
//
//   vehicle_bench [--rounds=N] [--steps=N] [--cpu=N] [--sizes=30,120]
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bare_bullet.h"
#include "bench_support.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/test_world.h"

namespace {

using bench::Median;
using bench::ThreadNs;

constexpr float kStep = 0.02f;
constexpr float kAngularDrag = 0.05f;  // the engine's default
constexpr float kMass = 1200;
const engine::Vec3 kBody{1.8f, 0.6f, 4.0f};
const engine::Vec3 kWheels[] = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
constexpr float kRadius = 0.35f, kRest = 0.3f;

// Car i starts on a grid 20 m apart, 1 m up.
engine::Vec3 Start(int i) { return {(i % 8 - 4) * 20.0f, 1.0f, (i / 8 - 4) * 20.0f}; }
// The inputs of car i at step s: a steady circle whose steering sways a little.
float Steer(int i, int s) { return 12.0f + 6.0f * std::sin(0.01f * s + i); }
constexpr float kEngineForce = 2400, kBrake = 0;

class EngineScene {
 public:
  explicit EngineScene(int cars) : tw_(kStep) {
    engine::RegisterPhysicsTypes();
    engine::GameObject* ground = tw_.Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({1000, 1, 1000});
    for (int i = 0; i < cars; ++i) {
      engine::GameObject* go = tw_.Create("car");
      go->transform()->SetPosition(Start(i));
      go->AddComponent<engine::BoxCollider>()->SetSize(kBody);
      go->AddComponent<engine::Rigidbody>()->SetMass(kMass);
      auto* v = go->AddComponent<engine::RaycastVehicle>();
      for (const engine::Vec3& p : kWheels) {
        engine::VehicleWheel w;
        w.position = p;
        w.radius = kRadius;
        w.suspensionRestLength = kRest;
        w.steered = p.z > 0;
        w.powered = p.z < 0;
        w.wheel = tw_.Create("wheel", go->transform())->transform();
        v->wheels.push_back(w);
      }
      vehicles_.push_back(v);
    }
  }
  void Step(int s) {
    for (size_t i = 0; i < vehicles_.size(); ++i) {
      vehicles_[i]->SetSteering(Steer(static_cast<int>(i), s));
      vehicles_[i]->SetEngineForce(kEngineForce);
      vehicles_[i]->SetBrake(kBrake);
    }
    tw_.Step();
  }
  double Speed() const {
    double sum = 0;
    for (auto* v : vehicles_) sum += v->forwardSpeed();
    return sum / static_cast<double>(vehicles_.size());
  }

 private:
  engine::testing::TestWorld tw_;
  std::vector<engine::RaycastVehicle*> vehicles_;
};

class RawScene {
 public:
  explicit RawScene(int cars)
      : box_(btVector3(kBody.x / 2, kBody.y / 2, kBody.z / 2)), groundShape_(btVector3(500, 0.5f, 500)) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    ground_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape_));
    ground_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world_.addRigidBody(ground_.get());
    btVector3 inertia;
    box_.calculateLocalInertia(kMass, inertia);
    const btScalar damping = 1 - std::pow(1 + kAngularDrag * kStep, -1 / kStep);
    for (int i = 0; i < cars; ++i) {
      btRigidBody::btRigidBodyConstructionInfo ci(kMass, nullptr, &box_, inertia);
      const engine::Vec3 p = Start(i);
      ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      ci.m_angularDamping = damping;
      auto car = std::make_unique<Car>();
      car->body = std::make_unique<btRigidBody>(ci);
      world_.addRigidBody(car->body.get());
      car->raycaster = std::make_unique<bench::SkipSelfRaycaster>(world_, car->body.get());
      car->vehicle = std::make_unique<btRaycastVehicle>(tuning_, car->body.get(), car->raycaster.get());
      car->vehicle->setCoordinateSystem(0, 1, 2);
      for (const engine::Vec3& w : kWheels) {
        btRaycastVehicle::btVehicleTuning t;  // the engine's wheel defaults
        t.m_suspensionStiffness = 30;
        t.m_suspensionCompression = 2.3f;
        t.m_suspensionDamping = 4.4f;
        t.m_maxSuspensionTravelCm = 25;
        t.m_frictionSlip = 2;
        t.m_maxSuspensionForce = 1e9f;
        car->vehicle->addWheel(btVector3(w.x, w.y + kRest, w.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), kRest,
                               kRadius, t, w.z > 0);
        car->vehicle->getWheelInfo(car->vehicle->getNumWheels() - 1).m_rollInfluence = 0.1f;
      }
      world_.addAction(car->vehicle.get());
      cars_.push_back(std::move(car));
    }
  }
  ~RawScene() {
    for (auto& c : cars_) {
      world_.removeAction(c->vehicle.get());
      world_.removeRigidBody(c->body.get());
    }
    world_.removeRigidBody(ground_.get());
  }
  void Step(int s) {
    for (size_t i = 0; i < cars_.size(); ++i) {
      btRaycastVehicle& v = *cars_[i]->vehicle;
      for (int w = 0; w < v.getNumWheels(); ++w) {
        v.setSteeringValue(kWheels[w].z > 0 ? Steer(static_cast<int>(i), s) / 57.29578f : 0.0f, w);
        v.applyEngineForce(kWheels[w].z < 0 ? kEngineForce / 2 : 0.0f, w);
        v.setBrake(kBrake * kStep, w);
      }
      if (!cars_[i]->body->isActive()) cars_[i]->body->activate();
    }
    world_.stepSimulation(kStep, 0, kStep);
    for (auto& c : cars_)
      for (int w = 0; w < c->vehicle->getNumWheels(); ++w) {
        c->vehicle->updateWheelTransform(w, false);
        poses_ += c->vehicle->getWheelInfo(w).m_worldTransform.getOrigin().y();
      }
  }
  double Speed() const {
    double sum = 0;
    for (auto& c : cars_)
      sum += c->body->getLinearVelocity().dot(c->body->getWorldTransform().getBasis().getColumn(2));
    return sum / static_cast<double>(cars_.size());
  }

 private:
  struct Car {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<bench::SkipSelfRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btRaycastVehicle::btVehicleTuning tuning_;
  btBoxShape box_;
  btBoxShape groundShape_;
  std::unique_ptr<btRigidBody> ground_;
  std::vector<std::unique_ptr<Car>> cars_;
  double poses_ = 0;
};

struct Times {
  double stepUs = 0;
  double speed = 0;  // mean forward speed at the end, m/s: both sides must drive alike
};

template <class Scene>
void TimedStep(Scene& scene, int s, int64_t& total) {
  const int64_t t0 = ThreadNs();
  scene.Step(s);
  total += ThreadNs() - t0;
}

std::pair<Times, Times> Round(int cars, int steps, bool engineFirst) {
  EngineScene engineScene(cars);
  RawScene rawScene(cars);
  int64_t e = 0, r = 0;
  for (int s = 0; s < steps; ++s) {
    if ((s % 2 == 0) == engineFirst) {
      TimedStep(engineScene, s, e);
      TimedStep(rawScene, s, r);
    } else {
      TimedStep(rawScene, s, r);
      TimedStep(engineScene, s, e);
    }
  }
  auto us = [steps](int64_t ns) { return static_cast<double>(ns) / 1000.0 / steps; };
  Times te{us(e), engineScene.Speed()}, tr{us(r), rawScene.Speed()};
  benchmark::DoNotOptimize(te);
  benchmark::DoNotOptimize(tr);
  return {te, tr};
}

}  // namespace

int main(int argc, char** argv) {
  const bench::PairedOptions opt = bench::ParsePairedOptions(argc, argv, "vehicle_bench", {15, 300, -1, {30, 120}});
  const int cpu = bench::PinToCore(opt.cpu, "vehicle_bench");
  std::printf("vehicle_bench: %d paired rounds of %d steps, %s %d\n", opt.rounds, opt.steps,
              cpu >= 0 ? "pinned to core" : "unpinned, core", cpu);
  std::printf("%5s %14s %14s %7s %15s %16s\n", "cars", "engine us/step", "Bullet us/step", "ratio", "ratio low..high",
              "speed m/s (e/B)");
  for (int cars : opt.sizes) {
    std::vector<double> eng, raw, ratio;
    double es = 0, rs = 0;
    for (int r = 0; r < opt.rounds; ++r) {
      const auto [e, b] = Round(cars, opt.steps, r % 2 == 0);
      eng.push_back(e.stepUs);
      raw.push_back(b.stepUs);
      ratio.push_back(e.stepUs / b.stepUs);
      es = e.speed;
      rs = b.speed;
    }
    const std::string range = bench::LowHigh(ratio);
    char speeds[32];
    std::snprintf(speeds, sizeof speeds, "%.2f / %.2f", es, rs);
    std::printf("%5d %14.1f %14.1f %7.3f %15s %16s\n", cars, Median(eng), Median(raw), Median(ratio), range.c_str(),
                speeds);
  }
  return 0;
}
