// Physics: N bodies falling onto a ground box while M rays are cast every step, once through
// the engine (components, transforms, contacts) and once written directly on Bullet.
//
// Each round builds both scenes and runs the same fixed number of steps in each, taking turns
// step by step (who goes first alternates), everything pinned to one core. The step and the
// rays are timed apart, in this thread's processor time, so that other programs on a busy
// machine do not count. For every size the program prints the median over the rounds of each
// time and of each round's ratio (engine / raw Bullet), with the lowest and highest ratio beside
// it: a ratio of 1.10 means the engine takes 10% longer than the same work written on Bullet.
//
// The two sides do the same work: the same spheres (mass 1, radius 0.5, angular damping derived
// from the engine's default drag) on the same static ground box, the same default solver and
// sleeping, one step of 0.02 s, and the same closest-hit rays. Nothing in the scene listens for
// contacts, so the engine copies no contact points and Bullet's side reads none either.
//
//   physics_bench [--rounds=N] [--steps=N] [--cpu=N] [--sizes=100,400,1600]
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/test_world.h"

namespace {

using bench::ThreadNs;
using bench::Median;

constexpr float kStep = 0.02f;
constexpr float kAngularDrag = 0.05f;  // the engine's default
constexpr int kSide = 10;              // bodies stand on a kSide × kSide grid, in layers

// Where body i starts: a grid, layer above layer, so they pile up as they land.
engine::Vec3 Start(int i) {
  const int layer = i / (kSide * kSide), cell = i % (kSide * kSide);
  return {(cell % kSide - kSide / 2) * 1.1f, 2.0f + layer * 1.1f, (cell / kSide - kSide / 2) * 1.1f};
}
engine::Vec3 RayOrigin(int j) { return {(j % 17 - 8) * 0.6f, 30.0f, (j / 17 % 17 - 8) * 0.6f}; }
constexpr float kRayLength = 1000;

// Time spent in the steps and in the rays of one side of a round, per step.
struct Times {
  double stepUs = 0, raysUs = 0;
  long hits = 0;
};

template <class Scene>
void TimedStep(Scene& scene, int rays, int64_t& step, int64_t& cast, long& hits) {
  const int64_t t0 = ThreadNs();
  scene.Step();
  const int64_t t1 = ThreadNs();
  for (int j = 0; j < rays; ++j) hits += scene.Ray(RayOrigin(j));
  const int64_t t2 = ThreadNs();
  step += t1 - t0;
  cast += t2 - t1;
}

class EngineScene {
 public:
  explicit EngineScene(int bodies) : tw_(kStep) {
    engine::RegisterPhysicsTypes();
    engine::GameObject* ground = tw_.Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    for (int i = 0; i < bodies; ++i) {
      engine::GameObject* go = tw_.Create("body");
      go->transform()->SetPosition(Start(i));
      go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
      go->AddComponent<engine::Rigidbody>()->SetAngularDrag(kAngularDrag);
    }
  }
  void Step() { tw_.Step(); }
  bool Ray(const engine::Vec3& o) { return engine::Physics::Raycast(o, {0, -1, 0}, kRayLength); }

 private:
  engine::testing::TestWorld tw_;
};

class RawScene {
 public:
  explicit RawScene(int bodies) : ball_(0.5f), groundShape_(btVector3(50, 0.5f, 50)) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    ground_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape_));
    ground_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world_.addRigidBody(ground_.get());
    btVector3 inertia;
    ball_.calculateLocalInertia(1, inertia);
    // The same damping the engine derives from its angular drag at this step.
    const btScalar damping = 1 - std::pow(1 + kAngularDrag * kStep, -1 / kStep);
    for (int i = 0; i < bodies; ++i) {
      btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &ball_, inertia);
      const engine::Vec3 p = Start(i);
      ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      ci.m_angularDamping = damping;
      list_.push_back(std::make_unique<btRigidBody>(ci));
      world_.addRigidBody(list_.back().get());
    }
  }
  ~RawScene() {
    for (auto& b : list_) world_.removeRigidBody(b.get());
    world_.removeRigidBody(ground_.get());
  }
  void Step() { world_.stepSimulation(kStep, 0, kStep); }
  bool Ray(const engine::Vec3& o) {
    btVector3 from(o.x, o.y, o.z), to(o.x, o.y - kRayLength, o.z);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    world_.rayTest(from, to, cb);
    return cb.hasHit();
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btSphereShape ball_;
  btBoxShape groundShape_;
  std::unique_ptr<btRigidBody> ground_;
  std::vector<std::unique_ptr<btRigidBody>> list_;
};

// One round: both scenes built, then stepped in turns (which goes first alternates), so a
// change in the machine's load falls on both alike.
std::pair<Times, Times> Round(int bodies, int rays, int steps, bool engineFirst) {
  EngineScene engineScene(bodies);
  RawScene rawScene(bodies);
  int64_t es = 0, ec = 0, rs = 0, rc = 0;
  Times e, r;
  for (int s = 0; s < steps; ++s) {
    if ((s % 2 == 0) == engineFirst) {
      TimedStep(engineScene, rays, es, ec, e.hits);
      TimedStep(rawScene, rays, rs, rc, r.hits);
    } else {
      TimedStep(rawScene, rays, rs, rc, r.hits);
      TimedStep(engineScene, rays, es, ec, e.hits);
    }
  }
  benchmark::DoNotOptimize(e.hits);
  benchmark::DoNotOptimize(r.hits);
  auto us = [steps](int64_t ns) { return static_cast<double>(ns) / 1000.0 / steps; };
  e.stepUs = us(es);
  e.raysUs = us(ec);
  r.stepUs = us(rs);
  r.raysUs = us(rc);
  return {e, r};
}

}  // namespace

int main(int argc, char** argv) {
  const bench::PairedOptions opt = bench::ParsePairedOptions(argc, argv, "physics_bench", {15, 150, -1, {100, 400, 1600}});
  const int cpu = bench::PinToCore(opt.cpu, "physics_bench");
  std::printf("physics_bench: %d paired rounds of %d steps, %s %d\n", opt.rounds, opt.steps,
              cpu >= 0 ? "pinned to core" : "unpinned, core", cpu);
  std::printf("%6s %5s %-5s %14s %14s %7s %15s %10s\n", "bodies", "rays", "what", "engine us/step",
              "Bullet us/step", "ratio", "ratio low..high", "hits/step");
  for (int bodies : opt.sizes) {
    const int rays = bodies / 2;
    std::vector<double> engStep, rawStep, engRays, rawRays, stepRatio, rayRatio;
    long engHits = 0, rawHits = 0;
    for (int r = 0; r < opt.rounds; ++r) {
      const auto [e, b] = Round(bodies, rays, opt.steps, r % 2 == 0);
      engStep.push_back(e.stepUs);
      rawStep.push_back(b.stepUs);
      engRays.push_back(e.raysUs);
      rawRays.push_back(b.raysUs);
      stepRatio.push_back(e.stepUs / b.stepUs);
      rayRatio.push_back(e.raysUs / b.raysUs);
      engHits = e.hits;
      rawHits = b.hits;
    }
    auto row = [&](const char* what, const std::vector<double>& eng, const std::vector<double>& raw,
                   const std::vector<double>& ratio, double hits) {
      const std::string range = bench::LowHigh(ratio);
      char hitText[32] = "";
      if (hits >= 0) std::snprintf(hitText, sizeof hitText, "%.1f", hits);
      std::printf("%6d %5d %-5s %14.1f %14.1f %7.3f %15s %10s\n", bodies, rays, what, Median(eng), Median(raw),
                  Median(ratio), range.c_str(), hitText);
    };
    row("step", engStep, rawStep, stepRatio, -1);
    row("rays", engRays, rawRays, rayRatio, static_cast<double>(engHits) / opt.steps);
    if (engHits != rawHits)
      std::printf("%6d %5d note: the engine hit %ld times, raw Bullet %ld\n", bodies, rays, engHits, rawHits);
    std::fflush(stdout);
  }
  return 0;
}
