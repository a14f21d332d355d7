// The city's simulation without drawing: pedestrians walking the navigation mesh, a few police
// officers running after one of them, cars driving, awake rigid bodies piling up and rays cast
// every step, all in one world, once through the engine (NavMeshAgent, Rigidbody, RaycastVehicle
// and colliders stepped by World::Step: the fixed physics step, then the crowd's frame) and once
// written directly on the libraries (a Detour crowd over the same mesh, a Bullet world with the
// same bodies, raycast vehicles and rays).
//
// The scene: a 400 x 400 m ground box with blocks of buildings in its northern half (baked
// into the navigation mesh once a round, before the clocks start); the cars drive circles in
// the south, the bodies (500 spheres kept awake, in layers of 100) fall in the south-east
// corner, and the 1000 rays a step are cast down onto them. Pedestrians take a new target when
// within 0.5 m of their own; each officer is sent, every 10 frames, to where pedestrian i is.
//
// Each round builds both worlds and runs the same frames (0.02 s, one physics step each),
// taking turns frame by frame (who goes first alternates), pinned to one core, timed in this
// thread's processor time. The program prints, per number of pedestrians, the median time per
// frame of each side and the median of the rounds' ratios (engine / libraries), and the
// population check: the engine's frame with ten times the people against the smallest size.
// `arrivals`: how many times the pedestrians reached a target in the last round.
//
// Both sides do the same work, and the last column says whether they did: the same arrivals of
// pedestrians at their targets and the same sum of their positions (to 1 cm an agent), the
// same number of ray hits, and the cars' mean forward speed and the bodies' mean height to 5%.
//
//   city_sim_bench [--rounds=N] [--steps=N] [--cpu=N] [--sizes=100,1000]   (sizes: pedestrians)
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bare_bullet.h"
#include "bare_detour.h"
#include "bench_support.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/raycast_vehicle.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/test_world.h"

namespace {

using bench::Median;
using bench::ThreadNs;
using engine::Vec3;

constexpr float kFrame = 0.02f;  // one frame, one physics step
constexpr float kAngularDrag = 0.05f;  // the engine's default
constexpr int kCars = 30, kOfficers = 4, kBodies = 500, kRays = 1000;

// ------------------------------------------------------------------ the scene

const Vec3 kGround{400, 1, 400};
// Buildings: 5 x 3 blocks of 30 x 30 m, 60 m apart, in the north (z > 0).
Vec3 BuildingCentre(int b) { return {(b % 5 - 2) * 60.0f, 10.0f, 40.0f + (b / 5) * 60.0f}; }
const Vec3 kBuilding{30, 20, 30};
constexpr int kBuildings = 15;

// Cars: a grid 20 m apart in the south, driving circles whose steering sways a little.
const Vec3 kBody{1.8f, 0.6f, 4.0f};
const Vec3 kWheels[] = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
constexpr float kCarMass = 1200, kWheelRadius = 0.35f, kRest = 0.3f, kEngineForce = 2400;
Vec3 CarStart(int i) { return {(i % 8 - 4) * 20.0f, 1.0f, -40.0f - (i / 8) * 20.0f}; }
float Steer(int i, int f) { return 12.0f + 6.0f * std::sin(0.01f * f + i); }

// Bodies: spheres on a 10 x 10 grid, layer above layer, round (150, -150); rays cast down on them.
const Vec3 kPile{150, 0, -150};
Vec3 BodyStart(int i) {
  const int layer = i / 100, cell = i % 100;
  return {kPile.x + (cell % 10 - 5) * 1.1f, 2.0f + layer * 1.1f, kPile.z + (cell / 10 - 5) * 1.1f};
}
Vec3 RayOrigin(int j) { return {kPile.x + (j % 32 - 16) * 0.35f, 30.0f, kPile.z + (j / 32 - 16) * 0.35f}; }
constexpr float kRayLength = 100;

// People: pedestrians walk at 1.5 m/s, officers run at 4.
constexpr float kWalk = 1.5f, kRun = 4.0f, kRadius = 0.3f, kHeight = 1.8f, kAccel = 8.0f;

struct Plan {
  std::vector<Vec3> starts, targets;  // starts: pedestrians, then officers
};

Plan MakePlan(int pedestrians, int targetsPerAgent) {
  engine::RandomGenerator rng(2027);
  Plan p;
  engine::NavMeshHit hit;
  auto point = [&](Vec3 round, float reach) {
    for (;;) {
      const Vec3 q(std::clamp(round.x + rng.Range(-reach, reach), -190.0f, 190.0f), 0.0f,
                   std::clamp(round.z + rng.Range(-reach, reach), -190.0f, 190.0f));
      if (engine::NavMesh::SamplePosition(q, hit, 2.0f, 1)) return hit.position;
    }
  };
  for (int i = 0; i < pedestrians + kOfficers; ++i) p.starts.push_back(point(Vec3(0), 190.0f));
  // Short errands round each pedestrian's start (target k of pedestrian i is k * n + i), so
  // they arrive and take new targets within a round.
  for (int i = 0; i < pedestrians * targetsPerAgent; ++i) p.targets.push_back(point(p.starts[i % pedestrians], 6.0f));
  return p;
}

// What both sides report after a round, to show they did the same work.
struct Outcome {
  long arrivals = 0, hits = 0;
  double peopleX = 0, carSpeed = 0, bodyHeight = 0;
};

// ------------------------------------------------------------------ the engine's side

class EngineCity {
 public:
  EngineCity(engine::testing::TestWorld& tw, const Plan& plan, int pedestrians)
      : tw_(tw), plan_(plan), pedestrians_(pedestrians) {
    for (int i = 0; i < pedestrians + kOfficers; ++i) {
      engine::GameObject* go = tw.Create(i < pedestrians ? "pedestrian" : "officer");
      go->transform()->SetPosition(plan.starts[i]);
      auto* a = go->AddComponent<engine::NavMeshAgent>();
      a->speed = i < pedestrians ? kWalk : kRun;
      a->radius = kRadius;
      a->height = kHeight;
      a->acceleration = kAccel;
      a->updateRotation = false;
      agents_.push_back(a);
      next_.push_back(i);
    }
    for (int i = 0; i < kCars; ++i) {
      engine::GameObject* go = tw.Create("car");
      go->transform()->SetPosition(CarStart(i));
      go->AddComponent<engine::BoxCollider>()->SetSize(kBody);
      go->AddComponent<engine::Rigidbody>()->SetMass(kCarMass);
      auto* v = go->AddComponent<engine::RaycastVehicle>();
      for (const Vec3& p : kWheels) {
        engine::VehicleWheel w;
        w.position = p;
        w.radius = kWheelRadius;
        w.suspensionRestLength = kRest;
        w.steered = p.z > 0;
        w.powered = p.z < 0;
        w.wheel = tw.Create("wheel", go->transform())->transform();
        v->wheels.push_back(w);
      }
      cars_.push_back(v);
    }
    for (int i = 0; i < kBodies; ++i) {
      engine::GameObject* go = tw.Create("body");
      go->transform()->SetPosition(BodyStart(i));
      go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
      auto* rb = go->AddComponent<engine::Rigidbody>();
      rb->SetAngularDrag(kAngularDrag);
      bodies_.push_back(rb);
    }
    engine::NavWorld::Of(tw.world()).Animate(kFrame);  // the agents into the crowd
    for (int i = 0; i < pedestrians_; ++i) agents_[i]->SetDestination(plan_.targets[Next(i)]);
  }

  void Frame(int f) {
    for (int i = 0; i < pedestrians_; ++i) {
      const Vec3 p = agents_[i]->transform()->position(), d = agents_[i]->destination();
      if ((p.x - d.x) * (p.x - d.x) + (p.z - d.z) * (p.z - d.z) < 0.25f) {
        agents_[i]->SetDestination(plan_.targets[Next(i)]);
        ++out.arrivals;
      }
    }
    if (f % 10 == 0)
      for (int k = 0; k < kOfficers; ++k)
        agents_[pedestrians_ + k]->SetDestination(agents_[k]->transform()->position());
    for (int i = 0; i < kCars; ++i) {
      cars_[i]->SetSteering(Steer(i, f));
      cars_[i]->SetEngineForce(kEngineForce);
      cars_[i]->SetBrake(0);
    }
    for (auto* b : bodies_) b->WakeUp();
    tw_.Step();
    for (int j = 0; j < kRays; ++j) out.hits += engine::Physics::Raycast(RayOrigin(j), {0, -1, 0}, kRayLength);
  }

  Outcome Finish() {
    for (int i = 0; i < pedestrians_; ++i) out.peopleX += agents_[i]->transform()->position().x;
    for (auto* c : cars_) out.carSpeed += c->forwardSpeed() / kCars;
    for (auto* b : bodies_) out.bodyHeight += b->transform()->position().y / kBodies;
    return out;
  }
  Outcome out;

 private:
  int Next(int i) { return next_[i] = (next_[i] + pedestrians_) % static_cast<int>(plan_.targets.size()); }
  engine::testing::TestWorld& tw_;
  const Plan& plan_;
  int pedestrians_;
  std::vector<engine::NavMeshAgent*> agents_;
  std::vector<int> next_;
  std::vector<engine::RaycastVehicle*> cars_;
  std::vector<engine::Rigidbody*> bodies_;
};

// ------------------------------------------------------------------ the libraries' side

class RawCity {
 public:
  RawCity(dtNavMesh* mesh, const Plan& plan, int pedestrians)
      : plan_(plan), pedestrians_(pedestrians), groundShape_(btVector3(kGround.x / 2, kGround.y / 2, kGround.z / 2)),
        buildingShape_(btVector3(kBuilding.x / 2, kBuilding.y / 2, kBuilding.z / 2)),
        carShape_(btVector3(kBody.x / 2, kBody.y / 2, kBody.z / 2)), ball_(0.5f) {
    // The crowd, with the settings the engine gives its agents.
    int capacity = 64;
    while (capacity < pedestrians + kOfficers) capacity *= 2;
    query_ = dtAllocNavMeshQuery();
    query_->init(mesh, 4096);
    crowd_ = dtAllocCrowd();
    crowd_->init(capacity, 3.0f, mesh);
    bench::SetUpLikeTheEngine(*crowd_);
    for (int i = 0; i < pedestrians + kOfficers; ++i) {
      dtCrowdAgentParams p{};
      p.radius = kRadius;
      p.height = kHeight;
      p.maxAcceleration = kAccel;
      p.maxSpeed = i < pedestrians ? kWalk : kRun;
      p.collisionQueryRange = kRadius * 12.0f;
      p.pathOptimizationRange = kRadius * 30.0f;
      p.separationWeight = 2.0f;
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                      DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
      ids_.push_back(crowd_->addAgent(&plan.starts[i].x, &p));
      next_.push_back(i);
      targets_.push_back(Vec3(0));
    }
    positions_.resize(ids_.size());

    // The physics world.
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    auto addStatic = [&](btCollisionShape* shape, const Vec3& at) {
      statics_.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape)));
      statics_.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
      world_.addRigidBody(statics_.back().get());
    };
    addStatic(&groundShape_, {0, -0.5f, 0});
    for (int b = 0; b < kBuildings; ++b) addStatic(&buildingShape_, BuildingCentre(b));
    const btScalar damping = 1 - std::pow(1 + kAngularDrag * kFrame, -1 / kFrame);
    btVector3 inertia;
    carShape_.calculateLocalInertia(kCarMass, inertia);
    for (int i = 0; i < kCars; ++i) {
      btRigidBody::btRigidBodyConstructionInfo ci(kCarMass, nullptr, &carShape_, inertia);
      const Vec3 p = CarStart(i);
      ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      ci.m_angularDamping = damping;
      auto car = std::make_unique<Car>();
      car->body = std::make_unique<btRigidBody>(ci);
      world_.addRigidBody(car->body.get());
      car->raycaster = std::make_unique<bench::SkipSelfRaycaster>(world_, car->body.get());
      car->vehicle = std::make_unique<btRaycastVehicle>(tuning_, car->body.get(), car->raycaster.get());
      car->vehicle->setCoordinateSystem(0, 1, 2);
      for (const Vec3& w : kWheels) {
        btRaycastVehicle::btVehicleTuning t;  // the engine's wheel defaults
        t.m_suspensionStiffness = 30;
        t.m_suspensionCompression = 2.3f;
        t.m_suspensionDamping = 4.4f;
        t.m_maxSuspensionTravelCm = 25;
        t.m_frictionSlip = 2;
        t.m_maxSuspensionForce = 1e9f;
        car->vehicle->addWheel(btVector3(w.x, w.y + kRest, w.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), kRest,
                               kWheelRadius, t, w.z > 0);
        car->vehicle->getWheelInfo(car->vehicle->getNumWheels() - 1).m_rollInfluence = 0.1f;
      }
      world_.addAction(car->vehicle.get());
      cars_.push_back(std::move(car));
    }
    ball_.calculateLocalInertia(1, inertia);
    for (int i = 0; i < kBodies; ++i) {
      btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &ball_, inertia);
      const Vec3 p = BodyStart(i);
      ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      ci.m_angularDamping = damping;
      bodies_.push_back(std::make_unique<btRigidBody>(ci));
      world_.addRigidBody(bodies_.back().get());
    }
    crowd_->update(kFrame, nullptr);  // as the engine's first frame places its agents
    for (int i = 0; i < pedestrians_; ++i) Go(i, plan_.targets[NextTarget(i)], true);
  }
  ~RawCity() {
    for (auto& c : cars_) {
      world_.removeAction(c->vehicle.get());
      world_.removeRigidBody(c->body.get());
    }
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& s : statics_) world_.removeRigidBody(s.get());
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
  }

  void Frame(int f) {
    for (int i = 0; i < pedestrians_; ++i) {
      const float* p = crowd_->getAgent(ids_[i])->npos;
      const Vec3& d = targets_[i];
      if ((p[0] - d.x) * (p[0] - d.x) + (p[2] - d.z) * (p[2] - d.z) < 0.25f) {
        Go(i, plan_.targets[NextTarget(i)], true);
        ++out.arrivals;
      }
    }
    if (f % 10 == 0)
      for (int k = 0; k < kOfficers; ++k) Go(pedestrians_ + k, positions_[k], false);
    for (int i = 0; i < kCars; ++i) {
      btRaycastVehicle& v = *cars_[i]->vehicle;
      for (int w = 0; w < v.getNumWheels(); ++w) {
        v.setSteeringValue(kWheels[w].z > 0 ? Steer(i, f) / 57.29578f : 0.0f, w);
        v.applyEngineForce(kWheels[w].z < 0 ? kEngineForce / 2 : 0.0f, w);
        v.setBrake(0, w);
      }
      cars_[i]->body->activate();
    }
    for (auto& b : bodies_) b->activate(true);
    // The physics step first, then the crowd's frame, as the engine's frame runs them.
    world_.stepSimulation(kFrame, 0, kFrame);
    for (auto& c : cars_)
      for (int w = 0; w < c->vehicle->getNumWheels(); ++w) {
        c->vehicle->updateWheelTransform(w, false);
        poses_ += c->vehicle->getWheelInfo(w).m_worldTransform.getOrigin().y();
      }
    crowd_->update(kFrame, nullptr);
    // The positions leave the crowd for the program's own use, as the engine's transforms do.
    for (size_t i = 0; i < ids_.size(); ++i) {
      const float* p = crowd_->getAgent(ids_[i])->npos;
      positions_[i] = Vec3(p[0], p[1], p[2]);
    }
    for (int j = 0; j < kRays; ++j) {
      const Vec3 o = RayOrigin(j);
      const btVector3 from(o.x, o.y, o.z), to(o.x, o.y - kRayLength, o.z);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      world_.rayTest(from, to, cb);
      out.hits += cb.hasHit();
    }
  }

  Outcome Finish() {
    for (int i = 0; i < pedestrians_; ++i) out.peopleX += positions_[i].x;
    for (auto& c : cars_)
      out.carSpeed += c->body->getLinearVelocity().dot(c->body->getWorldTransform().getBasis().getColumn(2)) / kCars;
    for (auto& b : bodies_) out.bodyHeight += b->getWorldTransform().getOrigin().y() / kBodies;
    benchmark::DoNotOptimize(poses_);
    return out;
  }
  Outcome out;

 private:
  struct Car {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<bench::SkipSelfRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };
  int NextTarget(int i) { return next_[i] = (next_[i] + pedestrians_) % static_cast<int>(plan_.targets.size()); }
  void Go(int i, const Vec3& t, bool keep) {
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&t.x, ext, crowd_->getFilter(0), &ref, nearest);
    if (ref && crowd_->requestMoveTarget(ids_[i], ref, nearest) && keep)
      targets_[i] = Vec3(nearest[0], nearest[1], nearest[2]);
  }

  const Plan& plan_;
  int pedestrians_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::vector<int> ids_, next_;
  std::vector<Vec3> targets_, positions_;

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btRaycastVehicle::btVehicleTuning tuning_;
  btBoxShape groundShape_, buildingShape_, carShape_;
  btSphereShape ball_;
  std::vector<std::unique_ptr<btRigidBody>> statics_, bodies_;
  std::vector<std::unique_ptr<Car>> cars_;
  double poses_ = 0;
};

void BuildStatics(engine::testing::TestWorld& tw) {
  engine::GameObject* ground = tw.Create("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->SetSize(kGround);
  for (int b = 0; b < kBuildings; ++b) {
    engine::GameObject* go = tw.Create("building");
    go->transform()->SetPosition(BuildingCentre(b));
    go->AddComponent<engine::BoxCollider>()->SetSize(kBuilding);
  }
}

bool Near(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance * std::max(std::abs(a), std::abs(b)) + 1e-3; }

}  // namespace

int main(int argc, char** argv) {
  bench::PairedOptions defaults;
  defaults.rounds = 11;
  defaults.steps = 200;
  defaults.sizes = {100, 1000};
  const bench::PairedOptions opt = bench::ParsePairedOptions(argc, argv, "city_sim_bench", defaults);
  bench::SetUpGameOnce(/*quietLog=*/true);
  engine::RegisterPhysicsTypes();
  const int cpu = bench::PinToCore(opt.cpu, "city_sim_bench");
  std::printf("city_sim_bench: %d paired rounds of %d frames; %d officers, %d cars, %d awake bodies, %d rays a frame; %s %d\n",
              opt.rounds, opt.steps, kOfficers, kCars, kBodies, kRays, cpu >= 0 ? "pinned to core" : "unpinned, core", cpu);
  std::printf("\n%11s %14s %14s %7s %15s %10s %9s\n", "pedestrians", "engine us/frm", "libs us/frm", "ratio",
              "ratio low..high", "same work", "arrivals");
  std::vector<double> engineFrame;
  for (int n : opt.sizes) {
    std::vector<double> eng, raw, ratio;
    bool same = true;
    long arrivals = 0;  // the last round's, at targets
    for (int r = 0; r < opt.rounds; ++r) {
      engine::testing::TestWorld tw(kFrame);
      BuildStatics(tw);
      engine::NavWorld::Of(tw.world()).EnsureBaked();
      const Plan plan = MakePlan(n, 8);
      EngineCity e(tw, plan, n);
      RawCity b(engine::NavWorld::Of(tw.world()).data()->mesh(), plan, n);
      int64_t et = 0, bt = 0;
      for (int f = 0; f < opt.steps; ++f) {
        const bool engineFirst = (f + r) % 2 == 0;
        for (int side = 0; side < 2; ++side) {
          const int64_t t0 = ThreadNs();
          if ((side == 0) == engineFirst) {
            e.Frame(f);
            et += ThreadNs() - t0;
          } else {
            b.Frame(f);
            bt += ThreadNs() - t0;
          }
        }
      }
      const Outcome eo = e.Finish(), bo = b.Finish();
      const bool thisRound = eo.arrivals == bo.arrivals && std::abs(eo.peopleX - bo.peopleX) < 0.01 * n &&
                             eo.hits == bo.hits && Near(eo.carSpeed, bo.carSpeed, 0.05) &&
                             Near(eo.bodyHeight, bo.bodyHeight, 0.05);
      if (!thisRound && same)
        std::printf("  (round %d: arrivals %ld/%ld, people x %.2f/%.2f, hits %ld/%ld, car m/s %.2f/%.2f, body y %.3f/%.3f)\n",
                    r, eo.arrivals, bo.arrivals, eo.peopleX, bo.peopleX, eo.hits, bo.hits, eo.carSpeed, bo.carSpeed,
                    eo.bodyHeight, bo.bodyHeight);
      same = same && thisRound;
      arrivals = eo.arrivals;
      eng.push_back(static_cast<double>(et) / 1e3 / opt.steps);
      raw.push_back(static_cast<double>(bt) / 1e3 / opt.steps);
      ratio.push_back(eng.back() / raw.back());
    }
    std::printf("%11d %14.1f %14.1f %7.3f %15s %10s %9ld\n", n, Median(eng), Median(raw), Median(ratio),
                bench::LowHigh(ratio).c_str(), same ? "yes" : "no", arrivals);
    engineFrame.push_back(Median(eng));
  }
  if (engineFrame.size() >= 2)
    std::printf("\npopulation: the engine's frame with %dx the pedestrians costs %.2fx (target: at most %dx)\n",
                opt.sizes.back() / opt.sizes.front(), engineFrame.back() / engineFrame.front(),
                opt.sizes.back() / opt.sizes.front());
  return 0;
}
