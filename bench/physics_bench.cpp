// Physics: N bodies falling onto a ground box while M rays are cast every step, once through
// the engine (components, transforms, contacts) and once written directly on Bullet. Prints
// both times per step and their ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/test_world.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kSide = 10;  // bodies stand on a kSide × kSide grid, in layers

// Where body i starts: a grid, layer above layer, so they pile up as they land.
engine::Vec3 Start(int i) {
  const int layer = i / (kSide * kSide), cell = i % (kSide * kSide);
  return {(cell % kSide - kSide / 2) * 1.1f, 2.0f + layer * 1.1f, (cell / kSide - kSide / 2) * 1.1f};
}
engine::Vec3 RayOrigin(int j) { return {(j % 17 - 8) * 0.6f, 30.0f, (j / 17 % 17 - 8) * 0.6f}; }

void EngineWorld(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0)), rays = static_cast<int>(state.range(1));
  engine::testing::TestWorld tw(kStep);
  engine::RegisterPhysicsTypes();
  engine::GameObject* ground = tw.Create("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
  for (int i = 0; i < bodies; ++i) {
    engine::GameObject* go = tw.Create("body");
    go->transform()->SetPosition(Start(i));
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    go->AddComponent<engine::Rigidbody>();
  }
  int hits = 0;
  for (auto _ : state) {
    tw.Step();
    for (int j = 0; j < rays; ++j) hits += engine::Physics::Raycast(RayOrigin(j), {0, -1, 0});
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hits/step"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}

void RawBullet(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0)), rays = static_cast<int>(state.range(1));
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(false);
  btBoxShape groundShape(btVector3(50, 0.5f, 50));
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&ground);
  btSphereShape ball(0.5f);
  btVector3 inertia;
  ball.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> list;
  for (int i = 0; i < bodies; ++i) {
    btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &ball, inertia);
    const engine::Vec3 p = Start(i);
    ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    ci.m_angularDamping = 0.05f;
    list.push_back(std::make_unique<btRigidBody>(ci));
    world.addRigidBody(list.back().get());
  }
  int hits = 0;
  for (auto _ : state) {
    world.stepSimulation(kStep, 0, kStep);
    for (int j = 0; j < rays; ++j) {
      const engine::Vec3 o = RayOrigin(j);
      btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 1000, o.z);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      world.rayTest(from, to, cb);
      hits += cb.hasHit();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hits/step"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
  for (auto& b : list) world.removeRigidBody(b.get());
  world.removeRigidBody(&ground);
}

// Each case runs a fixed number of steps, so bodies fall, land and settle the same way in both.
void Args(benchmark::internal::Benchmark* b) {
  b->Args({100, 50})->Args({400, 200})->Iterations(150)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(EngineWorld)->Apply(Args);
BENCHMARK(RawBullet)->Apply(Args);

// Remembers the time per step of each case, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    for (const auto& [name, engineTime] : times_) {
      if (name.rfind("EngineWorld", 0) != 0) continue;
      std::string raw = "RawBullet" + name.substr(std::string("EngineWorld").size());
      auto it = times_.find(raw);
      if (it == times_.end() || it->second <= 0) continue;
      std::printf("%-32s engine %9.1f us  raw Bullet %9.1f us  ratio %.2f\n", name.c_str(), engineTime, it->second,
                  engineTime / it->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
