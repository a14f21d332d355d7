// The sandbox as the player gets it: frames per second at 960 × 540 in a window (under Xvfb
// with Mesa's software rasteriser when there is no display), and the frame time of the
// simulation alone (headless: physics, animation, the hero, the HUD, no drawing). The hero
// walks and turns the whole time, so the figures include a moving camera and a moving body.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/physics/collision_matrix.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/xvfb.h"
#include "game/game_types.h"

using namespace engine;

namespace {

constexpr const char* kChildFlag = "SKYHOOK_SANDBOX_BENCH_CHILD";
constexpr float kFrameTime = 1.0f / 20.0f;

// Walks forward while turning the camera slowly: the hero circles through the block.
constexpr const char* kWalk = "at 0 axis Vertical 1\nat 0 axis \"Mouse X\" 0.05\n";

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
#ifdef SKYHOOK_SOURCE_CONTENT
  if (!std::getenv("SKYHOOK_CONTENT")) Content::SetRoot(SKYHOOK_SOURCE_CONTENT);
#endif
  game::RegisterAllTypes();
  if (Content::Exists("layers.json")) LoadLayerNames();
  if (Content::Exists("physics.json")) CollisionMatrix::Load();
  PlayerPrefs::UseMemoryOnly();
  LogSink::SetEcho(false);
}

std::unique_ptr<World> LoadSandbox(bool windowed, RenderSystem** renderer) {
  auto world = std::make_unique<World>();
  if (windowed) {
    WindowOptions options;
    options.width = 960;
    options.height = 540;
    *renderer = RenderSystem::CreateWindowed(*world, options);
    if (!*renderer) return nullptr;
  }
  InputSystem::Of(*world).PlayScript(InputScript::Parse(kWalk, "walk.txt"));
  world->SetSceneSource(std::make_unique<JsonSceneSource>());
  const BuildEntry* sandbox = world->FindBuildEntry("Sandbox");
  if (!sandbox) return nullptr;
  world->LoadSceneNow(*sandbox);
  for (int i = 0; i < 20; ++i) world->Step(kFrameTime);  // settle, upload meshes
  return world;
}

void BM_SandboxSimulation(benchmark::State& state) {
  SetUpOnce();
  auto world = LoadSandbox(false, nullptr);
  if (!world) {
    state.SkipWithError("the sandbox scene could not be loaded");
    return;
  }
  for (auto _ : state) world->Step(kFrameTime);
  state.counters["objects"] = static_cast<double>(world->AllGameObjects().size());
}
BENCHMARK(BM_SandboxSimulation)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SandboxRendered(benchmark::State& state) {
  SetUpOnce();
  RenderSystem* rs = nullptr;
  auto world = LoadSandbox(true, &rs);
  if (!world) {
    state.SkipWithError(rs ? "the sandbox scene could not be loaded" : "no window or GLES 3.0 context");
    return;
  }
  for (auto _ : state) world->Step(kFrameTime);
  // SKYHOOK_SANDBOX_BENCH_SHOT=file.png keeps a picture of the last frame for looking at.
  if (const char* shot = std::getenv("SKYHOOK_SANDBOX_BENCH_SHOT")) SaveScreenshot(shot);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = rs->stats().drawCalls;
  state.counters["drawn"] = rs->stats().visibleRenderers;
}
BENCHMARK(BM_SandboxRendered)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  if (NeedsVirtualDisplay(kChildFlag)) {
    if (!XvfbAvailable()) {
      std::puts("sandbox_bench: no display and no xvfb-run: only the simulation is measured");
    } else {
      return RerunSelfUnderXvfb(argc, argv, kChildFlag);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
