// Navigation: how long a scene takes to bake its mesh, and what the crowd costs a frame.
//
// Bake: the district (Sandbox), the City and a generated grid of 6 x 6 blocks (raised
// pavements, roads of the Road area with walkable crossings, a building per block) are baked
// from their static geometry, as a scene load does; the table gives the median of the rounds
// in wall-clock milliseconds, and beside it the scene's whole load with the bake (gathering the geometry included; the bake rasterises tiles on up
// to 8 threads, so this part runs before the program pins itself to one core).
//
// Crowd: N pedestrians wander the grid, each given a new target when within 0.5 m of its own,
// once as NavMeshAgent components stepped by the engine (the subsystem's frame step: the
// crowd, the agents' transforms, their settings) and once written directly on Detour's crowd
// over the same mesh, with the same agent settings, targets and frame time. Each round runs
// both side by side, frame by frame (who goes first alternates), pinned to one core, and
// prints the median time per frame and the median of the rounds' ratios (engine / Detour).
//
//   nav_bench [--rounds=N] [--steps=N] [--cpu=N] [--sizes=50,500]   (--steps: frames a round)
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bare_detour.h"
#include "bench_support.h"
#include "engine/core/random.h"
#include "engine/data/scene_builder.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_registration.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_registration.h"
#include "engine/testing/test_world.h"

namespace {

using bench::Median;
using bench::ThreadNs;
using engine::Vec3;

constexpr float kFrame = 0.05f;

// ------------------------------------------------------------------ the grid of blocks

constexpr int kBlocks = 6;
constexpr float kPitchX = 66, kPitchZ = 58, kAvenue = 14, kStreet = 10, kKerb = 0.15f;

void Slab(engine::testing::TestWorld& tw, float x0, float x1, float z0, float z1, float top, float thick,
          int area) {
  engine::GameObject* go = tw.Create("slab");
  go->transform()->SetPosition(Vec3((x0 + x1) / 2, top - thick / 2, (z0 + z1) / 2));
  go->AddComponent<engine::BoxCollider>()->SetSize(Vec3(x1 - x0, thick, z1 - z0));
  if (area >= 0) go->AddComponent<engine::NavMeshModifier>()->area = static_cast<engine::NavArea>(area);
}

// Roads (area 1) under everything, a raised block of pavement (area 0) with a building on it
// per block, and a crossing where each road leaves a junction.
void BuildGrid(engine::testing::TestWorld& tw) {
  const float half = kBlocks / 2.0f;
  const float x0 = -half * kPitchX - kAvenue, x1 = half * kPitchX + kAvenue;
  const float z0 = -half * kPitchZ - kStreet, z1 = half * kPitchZ + kStreet;
  Slab(tw, x0, x1, z0, z1, 0.0f, 0.5f, 1);
  for (int i = 0; i < kBlocks; ++i)
    for (int j = 0; j < kBlocks; ++j) {
      const float bx0 = (i - half) * kPitchX + kAvenue / 2, bx1 = (i + 1 - half) * kPitchX - kAvenue / 2;
      const float bz0 = (j - half) * kPitchZ + kStreet / 2, bz1 = (j + 1 - half) * kPitchZ - kStreet / 2;
      Slab(tw, bx0, bx1, bz0, bz1, kKerb, kKerb + 0.1f, 0);
      Slab(tw, bx0 + 6, bx1 - 6, bz0 + 6, bz1 - 6, 20.0f + 5.0f * ((i + j) % 3), 20.0f, 0);
      Slab(tw, bx0 - kAvenue, bx0, bz0, bz0 + 4, 0.02f, 0.05f, 0);  // across the avenue
      Slab(tw, bx0, bx0 + 4, bz0 - kStreet, bz0, 0.02f, 0.05f, 0);  // across the street
    }
}

// ------------------------------------------------------------------ bake

double BakeMs(engine::World& world) {
  engine::NavWorld& nav = engine::NavWorld::Of(world);
  nav.Invalidate();
  const auto t0 = std::chrono::steady_clock::now();
  nav.EnsureBaked();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BakeRow(const char* name, int rounds, const std::function<void(engine::testing::TestWorld&)>& build) {
  std::vector<double> ms, total;
  int tiles = 0;
  size_t triangles = 0;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    engine::testing::TestWorld tw(kFrame);
    build(tw);
    // A new world each round, so every round bakes.
    ms.push_back(BakeMs(tw.world()));
    total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    const engine::NavMeshData* data = engine::NavWorld::Of(tw.world()).data();
    tiles = data ? data->tileCount() : 0;
    triangles = engine::NavMesh::CalculateTriangulation().areas.size();
  }
  const auto [lo, hi] = std::minmax_element(ms.begin(), ms.end());
  std::printf("%-10s %10.1f %8.1f..%-8.1f %6d %10zu %14.1f\n", name, Median(ms), *lo, *hi, tiles, triangles,
              Median(total));
}

bool LoadScene(engine::testing::TestWorld& tw, const char* name) {
  tw.world().SetSceneSource(std::make_unique<engine::JsonSceneSource>());
  const engine::BuildEntry* e = tw.world().FindBuildEntry(name);
  if (!e) return false;
  tw.world().LoadSceneNow(*e);
  return true;
}

// ------------------------------------------------------------------ crowd

// Targets and starts drawn once from a seed and shared by both sides.
struct Plan {
  std::vector<Vec3> starts, targets;
};

Plan MakePlan(int agents, int targetsPerAgent) {
  engine::RandomGenerator rng(12345);
  Plan p;
  engine::NavMeshHit hit;
  auto point = [&] {
    for (;;) {
      const Vec3 q(rng.Range(-190.0f, 190.0f), 0.0f, rng.Range(-165.0f, 165.0f));
      if (engine::NavMesh::SamplePosition(q, hit, 2.0f, 1)) return hit.position;
    }
  };
  for (int i = 0; i < agents; ++i) p.starts.push_back(point());
  for (int i = 0; i < agents * targetsPerAgent; ++i) p.targets.push_back(point());
  return p;
}

constexpr float kSpeed = 1.5f, kRadius = 0.3f, kHeight = 1.8f, kAccel = 8.0f;

class EngineCrowd {
 public:
  EngineCrowd(engine::testing::TestWorld& tw, const Plan& plan) : plan_(plan), nav_(engine::NavWorld::Of(tw.world())) {
    for (size_t i = 0; i < plan.starts.size(); ++i) {
      engine::GameObject* go = tw.Create("pedestrian");
      go->transform()->SetPosition(plan.starts[i]);
      auto* a = go->AddComponent<engine::NavMeshAgent>();
      a->speed = kSpeed;
      a->radius = kRadius;
      a->height = kHeight;
      a->acceleration = kAccel;
      a->updateRotation = false;
      agents_.push_back(a);
      next_.push_back(static_cast<int>(i) % static_cast<int>(plan.targets.size()));
    }
    nav_.Animate(kFrame);  // into the crowd
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->SetDestination(plan_.targets[Next(i)]);
  }
  void Frame() {
    for (size_t i = 0; i < agents_.size(); ++i) {
      const Vec3 p = agents_[i]->transform()->position(), d = agents_[i]->destination();
      if ((p.x - d.x) * (p.x - d.x) + (p.z - d.z) * (p.z - d.z) < 0.25f) {
        agents_[i]->SetDestination(plan_.targets[Next(i)]);
        ++arrivals;
      }
    }
    nav_.Animate(kFrame);
  }
  long arrivals = 0;
  float Checksum() const {
    float s = 0;
    for (auto* a : agents_) s += a->transform()->position().x;
    return s;
  }

 private:
  int Next(size_t i) { return next_[i] = (next_[i] + static_cast<int>(agents_.size())) % static_cast<int>(plan_.targets.size()); }
  const Plan& plan_;
  engine::NavWorld& nav_;
  std::vector<engine::NavMeshAgent*> agents_;
  std::vector<int> next_;
};

// The same pedestrians written directly on Detour's crowd, with the settings the engine gives
// its agents.
class RawCrowd {
 public:
  RawCrowd(dtNavMesh* mesh, const Plan& plan, int capacity) : plan_(plan) {
    query_ = dtAllocNavMeshQuery();
    query_->init(mesh, 4096);
    crowd_ = dtAllocCrowd();
    crowd_->init(capacity, 3.0f, mesh);
    bench::SetUpLikeTheEngine(*crowd_);
    dtCrowdAgentParams p{};
    p.radius = kRadius;
    p.height = kHeight;
    p.maxAcceleration = kAccel;
    p.maxSpeed = kSpeed;
    p.collisionQueryRange = kRadius * 12.0f;
    p.pathOptimizationRange = kRadius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    for (size_t i = 0; i < plan.starts.size(); ++i) {
      ids_.push_back(crowd_->addAgent(&plan.starts[i].x, &p));
      next_.push_back(static_cast<int>(i) % static_cast<int>(plan.targets.size()));
      targets_.push_back(Vec3(0));
    }
    crowd_->update(kFrame, nullptr);  // as the engine's first step places its agents
    for (size_t i = 0; i < ids_.size(); ++i) Go(i);
  }
  ~RawCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
  }
  void Frame() {
    for (size_t i = 0; i < ids_.size(); ++i) {
      const float* p = crowd_->getAgent(ids_[i])->npos;
      const Vec3& d = targets_[i];
      if ((p[0] - d.x) * (p[0] - d.x) + (p[2] - d.z) * (p[2] - d.z) < 0.25f) {
        Go(i);
        ++arrivals;
      }
    }
    crowd_->update(kFrame, nullptr);
    // The positions leave the crowd for the program's own use, as the engine's transforms do.
    for (size_t i = 0; i < ids_.size(); ++i) dtVcopy(&positions_[0], crowd_->getAgent(ids_[i])->npos);
  }
  long arrivals = 0;
  float Checksum() const {
    float s = 0;
    for (int id : ids_) s += crowd_->getAgent(id)->npos[0];
    return s;
  }

 private:
  void Go(size_t i) {
    next_[i] = (next_[i] + static_cast<int>(ids_.size())) % static_cast<int>(plan_.targets.size());
    const Vec3& t = plan_.targets[next_[i]];
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&t.x, ext, crowd_->getFilter(0), &ref, nearest);
    if (ref && crowd_->requestMoveTarget(ids_[i], ref, nearest)) targets_[i] = Vec3(nearest[0], nearest[1], nearest[2]);
  }
  const Plan& plan_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::vector<int> ids_, next_;
  std::vector<Vec3> targets_;
  float positions_[3] = {0, 0, 0};
};

int CapacityFor(int agents) {
  int c = 64;
  while (c < agents) c *= 2;
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  bench::PairedOptions defaults;
  defaults.rounds = 11;
  defaults.steps = 200;
  defaults.sizes = {50, 500};
  const bench::PairedOptions opt = bench::ParsePairedOptions(argc, argv, "nav_bench", defaults);
  bench::SetUpGameOnce(/*quietLog=*/true);
  std::printf("nav_bench: %d rounds, %u processors\n\n", opt.rounds, std::thread::hardware_concurrency());
  std::printf("%-10s %10s %18s %6s %10s %14s\n", "bake", "median ms", "low..high", "tiles", "triangles",
              "load+bake ms");
  BakeRow("grid6x6", opt.rounds, BuildGrid);
  BakeRow("Sandbox", opt.rounds, [](engine::testing::TestWorld& tw) { LoadScene(tw, "Sandbox"); });
  BakeRow("City", opt.rounds, [](engine::testing::TestWorld& tw) { LoadScene(tw, "City"); });

  const int cpu = bench::PinToCore(opt.cpu, "nav_bench");
  std::printf("\ncrowd: %d frames a round, %s %d\n", opt.steps, cpu >= 0 ? "pinned to core" : "unpinned, core", cpu);

  std::printf("\n%6s %14s %14s %7s %15s %10s\n", "agents", "engine us/frm", "Detour us/frm", "ratio", "ratio low..high", "same walks");
  std::vector<double> perAgent;
  for (int n : opt.sizes) {
    std::vector<double> eng, raw, ratio;
    bool same = true;  // both sides walked the same walks
    for (int r = 0; r < opt.rounds; ++r) {
      engine::testing::TestWorld tw(kFrame);
      BuildGrid(tw);
      engine::NavWorld::Of(tw.world()).EnsureBaked();
      const Plan plan = MakePlan(n, 8);
      EngineCrowd e(tw, plan);
      RawCrowd b(engine::NavWorld::Of(tw.world()).data()->mesh(), plan, CapacityFor(n));
      int64_t et = 0, bt = 0;
      for (int f = 0; f < opt.steps; ++f) {
        const bool engineFirst = (f + r) % 2 == 0;
        for (int side = 0; side < 2; ++side) {
          const int64_t t0 = ThreadNs();
          if ((side == 0) == engineFirst) {
            e.Frame();
            et += ThreadNs() - t0;
          } else {
            b.Frame();
            bt += ThreadNs() - t0;
          }
        }
      }
      benchmark::DoNotOptimize(e.Checksum() + b.Checksum());
      same = same && e.arrivals == b.arrivals && std::abs(e.Checksum() - b.Checksum()) < 0.01f * n;
      eng.push_back(static_cast<double>(et) / 1e3 / opt.steps);
      raw.push_back(static_cast<double>(bt) / 1e3 / opt.steps);
      ratio.push_back(eng.back() / raw.back());
    }
    std::printf("%6d %14.1f %14.1f %7.3f %15s %10s\n", n, Median(eng), Median(raw), Median(ratio),
                bench::LowHigh(ratio).c_str(), same ? "yes" : "no");
    perAgent.push_back(Median(eng) / n);
  }
  if (perAgent.size() >= 2)
    std::printf("\nengine cost per agent, largest size / smallest: %.2f (1.00 is linear)\n",
                perAgent.back() / perAgent.front());
  return 0;
}
