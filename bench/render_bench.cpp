// The renderer at 960 × 540 (under Xvfb with Mesa's software rasteriser when there is no
// display). Skips without a display.
//
// BM_RenderStreet: frames per second of a street of boxes. boxes -1 is an empty view (the
// cost of a frame itself); 0 is the street without boxes (ground, fog, a beam, 300
// particles, 40 UI quads); then N boxes on it, with and without the sun's shadow map.
//
// BM_District: the district as the player gets it, the hero walking through it. Each frame
// is timed on its own; median_ms and p95_ms are the figures to hold against the frame budget
// (16.7 and 20 ms). governor 1 lets the governor choose the render scale and shadows (after
// a few seconds to settle); scale and shadows print its choice at the end.
//
// BM_City: the same for the City, the hero walking up the avenue from where it starts.
//
// BM_DistrictVsBareGles3: the district, governor off at full scale, against the same frame's
// draw list (its instances, shaders, shadow map size and HUD) drawn by a bare GLES 3.0
// program (bare_gles3.cpp) in the same window: interleaved rounds, each side's per-frame
// median, and ratio = engine / bare (the whole game frame against the drawing alone).
//
// For steady figures pin the run: taskset -c 0,1 with LP_NUM_THREADS=2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bare_gles3.h"
#include "bench_support.h"
#include "engine/data/scene_builder.h"
#include "engine/fx/fx_types.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/fx/laser_beam.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"
#include "engine/render/screenshot.h"
#include "engine/render/xvfb.h"
#include "engine/testing/test_world.h"
#include "engine/ui/ui_draw_list.h"

using namespace engine;

namespace {

constexpr const char* kChildFlag = "SKYHOOK_RENDER_BENCH_CHILD";

void BuildStreet(testing::TestWorld& tw, int boxes, bool shadows) {
  GameObject* cam = tw.Create("camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 12, -30});
  cam->transform()->SetRotation(math::Euler(18, 0, 0));
  GameObject* sun = tw.Create("sun");
  sun->transform()->SetRotation(math::Euler(50, 30, 0));
  sun->AddComponent<Light>()->shadows = shadows;
  auto* settings = tw.Create("settings")->AddComponent<RenderSettings>();
  settings->fog = true;

  auto ground = tw.Create("ground")->AddComponent<MeshRenderer>();
  ground->mesh = BuiltinMesh("plane");
  ground->gameObject()->transform()->SetLocalScale(Vec3(12, 1, 12));
  ground->sharedMaterial = std::make_shared<Material>(Color(0.35f, 0.38f, 0.35f, 1));

  // A handful of shared materials, as a city's props have.
  std::vector<std::shared_ptr<Material>> palette;
  for (int i = 0; i < 6; ++i)
    palette.push_back(std::make_shared<Material>(Color(0.3f + 0.1f * i, 0.8f - 0.1f * i, 0.4f + 0.05f * i, 1)));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(boxes))));
  for (int i = 0; i < boxes; ++i) {
    GameObject* go = tw.Create("box");
    float x = (i % side - side * 0.5f) * 2.5f, z = (i / side) * 2.5f;
    go->transform()->SetPosition({x, 0.5f + (i % 3) * 0.5f, z});
    go->transform()->SetRotation(math::Euler(0, static_cast<float>(i * 37 % 90), 0));
    go->transform()->SetLocalScale(Vec3(1, 1 + (i % 3), 1));
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = BuiltinMesh("box");
    r->sharedMaterial = palette[i % palette.size()];
  }
  GameObject* laser = tw.Create("laser");
  laser->transform()->SetPosition({-10, 3, 5});
  laser->transform()->SetRotation(math::Euler(0, 80, 0));
  laser->AddComponent<LaserBeam>()->SetMaxLength(25);
  GameObject* sparks = tw.Create("sparks");
  sparks->transform()->SetPosition({0, 1, 5});
  sparks->transform()->SetRotation(math::Euler(-80, 0, 0));
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->emissionRate = 200;
  ps->startLifetime = 1.5f;
  ps->startSize = 0.2f;
  ps->gravityModifier = 0.5f;
}

// Default quality, with the governor on or off.
void SetGovernor(RenderSystem* rs, bool on) {
  RenderQuality quality;
  quality.governor = on;
  rs->SetQuality(quality);
}

void BM_RenderStreet(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  const bool shadows = state.range(1) != 0;
  testing::TestWorld tw(1.0f / 60.0f);
  RegisterRenderTypes();
  RegisterFxTypes();
  WindowOptions options;
  options.width = 960;
  options.height = 540;
  RenderSystem* rs = RenderSystem::CreateWindowed(tw.world(), options);
  if (!rs) {
    state.SkipWithError("no window or GLES 3.0 context");
    return;
  }
  if (boxes >= 0) {
    BuildStreet(tw, boxes, shadows);
  } else {  // the baseline: an empty view
    GameObject* cam = tw.Create("camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
  }
  // A HUD-like overlay: a few dozen plain quads.
  SetUiDrawProvider([boxes](UiDrawList& out) {
    if (boxes < 0) return;
    for (int i = 0; i < 40; ++i) {
      UiQuad q;
      q.min = {10.0f + 20 * i, 10};
      q.max = {q.min.x + 15, 30};
      q.color = Color(1, 1, 1, 0.6f);
      out.quads.push_back(q);
    }
  });
  SetGovernor(rs, false);  // the renderer's own speed at full quality
  tw.Step(5);  // uploads and warm-up
  for (auto _ : state) tw.Step(1);
  // SKYHOOK_RENDER_BENCH_SHOT=file.png keeps a picture of the last frame for looking at.
  if (const char* shot = std::getenv("SKYHOOK_RENDER_BENCH_SHOT")) SaveScreenshot(shot);
  SetUiDrawProvider(nullptr);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = rs->stats().drawCalls;
  state.counters["drawn"] = rs->stats().visibleRenderers;
}
BENCHMARK(BM_RenderStreet)
    ->ArgNames({"boxes", "shadows"})
    ->Args({-1, 0})
    ->Args({0, 0})
    ->Args({300, 1})
    ->Args({300, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// ---- The district ----

constexpr float kDistrictFrame = 1.0f / 60.0f;
std::unique_ptr<World> LoadDistrict(bool walk, RenderSystem** renderer, std::string& error,
                                    const char* scene = "Sandbox") {
  bench::SetUpGameOnce(/*quietLog=*/true);
  auto world = std::make_unique<World>();
  WindowOptions options;
  options.width = 960;
  options.height = 540;
  *renderer = RenderSystem::CreateWindowed(*world, options);
  if (!*renderer) {
    error = "no window or GLES 3.0 context";
    return nullptr;
  }
  if (walk) InputSystem::Of(*world).PlayScript(InputScript::Parse(bench::kWalkScript, "walk.txt"));
  world->SetSceneSource(std::make_unique<JsonSceneSource>());
  const BuildEntry* district = world->FindBuildEntry(scene);
  if (!district) {
    error = std::string("the scene ") + scene + " is not in the build list";
    return nullptr;
  }
  world->LoadSceneNow(*district);
  for (int i = 0; i < 20; ++i) world->Step(kDistrictFrame);  // settle, upload meshes
  return world;
}

// The district for one benchmark, or nothing when the benchmark is skipped (with the reason).
std::unique_ptr<World> DistrictOrSkip(benchmark::State& state, bool walk, RenderSystem** renderer,
                                      const char* scene = "Sandbox") {
  std::string error;
  auto world = LoadDistrict(walk, renderer, error, scene);
  if (!world) state.SkipWithError(error.c_str());
  return world;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void FrameBudget(benchmark::State& state, const char* scene) {
  const bool governor = state.range(0) != 0;
  RenderSystem* rs = nullptr;
  auto world = DistrictOrSkip(state, true, &rs, scene);
  if (!world) return;
  SetGovernor(rs, governor);
  rs->SetTargetFrameRate(60);
  // The governor settles over a few seconds of play, as it would for a player.
  if (governor)
    for (int i = 0; i < 360; ++i) world->Step(kDistrictFrame);
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world->Step(kDistrictFrame);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    frames.push_back(s);
  }
  const GovernorChoice choice = rs->governorChoice();
  state.counters["median_ms"] = Percentile(frames, 0.5) * 1000.0;
  state.counters["p95_ms"] = Percentile(frames, 0.95) * 1000.0;
  state.counters["median_vs_16.7"] = Percentile(frames, 0.5) * 1000.0 / 16.7;
  state.counters["p95_vs_20"] = Percentile(frames, 0.95) * 1000.0 / 20.0;
  state.counters["scale"] = choice.renderScale;
  state.counters["shadows"] = choice.shadows;
  state.counters["drawCalls"] = rs->stats().drawCalls;
  state.counters["drawn"] = rs->stats().visibleRenderers;
  if (const char* shot = std::getenv("SKYHOOK_RENDER_BENCH_SHOT")) SaveScreenshot(shot);
}

void BM_District(benchmark::State& state) { FrameBudget(state, "Sandbox"); }
BENCHMARK(BM_District)->ArgName("governor")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

// The City the same way: the hero walking up the avenue from where it starts.
void BM_City(benchmark::State& state) { FrameBudget(state, "City"); }
BENCHMARK(BM_City)->ArgName("governor")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

// The district at fixed qualities, governor off: what each level buys. The levels take turns
// in rounds of frames in one window, so a busy machine slows them alike; each counter is the
// median frame at that level (ms_s<scale×10>_sh<shadows>) and, as ratio_…, that over full quality.
void BM_DistrictQuality(benchmark::State& state) {
  RenderSystem* rs = nullptr;
  auto world = DistrictOrSkip(state, true, &rs);
  if (!world) return;
  struct Level {
    int scale10, shadows;
    std::vector<double> frames;
  };
  std::vector<Level> levels = {{10, 2, {}}, {10, 1, {}}, {10, 0, {}}, {7, 2, {}}, {7, 1, {}}, {7, 0, {}}, {5, 0, {}}};
  constexpr int kRounds = 8, kFramesPerRound = 12;
  for (auto _ : state) {
    for (Level& l : levels) l.frames.clear();
    double total = 0;
    for (int round = 0; round < kRounds; ++round)
      for (Level& l : levels) {
        RenderQuality quality;
        quality.governor = false;
        quality.renderScale = static_cast<float>(l.scale10) / 10.0f;
        quality.shadows = l.shadows;
        rs->SetQuality(quality);
        world->Step(kDistrictFrame);  // the first frame at a level sizes its targets
        for (int i = 0; i < kFramesPerRound; ++i) {
          const auto start = std::chrono::steady_clock::now();
          world->Step(kDistrictFrame);
          l.frames.push_back(Seconds(start));
          total += l.frames.back();
        }
      }
    state.SetIterationTime(total / (kRounds * kFramesPerRound * static_cast<double>(levels.size())));
  }
  const double full = Percentile(levels[0].frames, 0.5);
  for (const Level& l : levels) {
    const std::string name = "s" + std::to_string(l.scale10) + "_sh" + std::to_string(l.shadows);
    const double median = Percentile(l.frames, 0.5);
    state.counters["ms_" + name] = median * 1000.0;
    if (&l != &levels[0]) state.counters["ratio_" + name] = full > 0 ? median / full : 0;
  }
}
BENCHMARK(BM_DistrictQuality)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_DistrictVsBareGles3(benchmark::State& state) {
  RenderSystem* rs = nullptr;
  auto world = DistrictOrSkip(state, false, &rs);  // standing still: the same draw list every frame
  if (!world) return;
  SetGovernor(rs, false);
  for (int i = 0; i < 10; ++i) world->Step(kDistrictFrame);
  std::string error;
  auto bare = bench::BareGles3::Create(rs->BuildFrame(), error);
  if (!bare) {
    state.SkipWithError(error.c_str());
    return;
  }
  constexpr int kRounds = 10, kFramesPerRound = 20;
  std::vector<double> engineFrames, bareFrames;
  for (auto _ : state) {
    engineFrames.clear();
    bareFrames.clear();
    double total = 0;
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < kFramesPerRound; ++i) {
        const auto start = std::chrono::steady_clock::now();
        world->Step(kDistrictFrame);
        engineFrames.push_back(Seconds(start));
      }
      for (int i = 0; i < kFramesPerRound; ++i) {
        const auto start = std::chrono::steady_clock::now();
        bare->Draw();
        rs->window()->Swap();
        bareFrames.push_back(Seconds(start));
      }
    }
    for (double s : engineFrames) total += s;
    state.SetIterationTime(total / static_cast<double>(engineFrames.size()));
  }
  const double engineMs = Percentile(engineFrames, 0.5) * 1000.0, bareMs = Percentile(bareFrames, 0.5) * 1000.0;
  state.counters["engine_ms"] = engineMs;
  state.counters["bare_ms"] = bareMs;
  state.counters["ratio"] = bareMs > 0 ? engineMs / bareMs : 0;
  state.counters["drawCalls"] = rs->stats().drawCalls;
  state.counters["instances"] = rs->stats().instances;
}
BENCHMARK(BM_DistrictVsBareGles3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (NeedsVirtualDisplay(kChildFlag)) {
    if (!XvfbAvailable()) {
      std::puts("render_bench: skipped (no display and no xvfb-run)");
      return 0;
    }
    return RerunSelfUnderXvfb(argc, argv, kChildFlag);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
