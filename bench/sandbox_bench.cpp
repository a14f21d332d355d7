// The sandbox as the player gets it: frames per second at 960 × 540 in a window (under Xvfb
// with Mesa's software rasteriser when there is no display), and the frame time of the
// simulation alone (headless: physics, animation, the hero, the HUD, no drawing). The hero
// walks and turns the whole time, so the figures include a moving camera and a moving body.
//
// The city will grow: "scenery x8" is the same district with its static scenery (objects made
// only of colliders and meshes) copied seven times into neighbouring blocks. A headless frame
// should not cost more for scenery that has nothing to do; the paired rounds at the end print
// the two frame times and their ratio, measured side by side, interleaved, in one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/core/world.h"
#include "engine/core/checks.h"
#include "engine/data/instantiate.h"
#include "engine/data/scene_builder.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/xvfb.h"

using namespace engine;

namespace {

constexpr const char* kChildFlag = "SKYHOOK_SANDBOX_BENCH_CHILD";
constexpr float kFrameTime = 1.0f / 20.0f;

// Scenery: an object tree with nothing but transforms, colliders without bodies, and meshes.
bool IsStaticScenery(GameObject* go) {
  for (const auto& c : go->components()) {
    Component* p = c.get();
    if (p == go->transform() || dynamic_cast<MeshRenderer*>(p)) continue;
    if (auto* collider = dynamic_cast<Collider*>(p); collider && !go->GetComponent<Rigidbody>()) continue;
    return false;
  }
  for (Transform* child : go->transform()->children())
    if (!IsStaticScenery(child->gameObject())) return false;
  return true;
}

// Copies every piece of static scenery into (copies) blocks east of the district.
int MultiplyScenery(World& world, int copies) {
  std::vector<GameObject*> scenery;
  for (GameObject* root : world.RootGameObjects(world.activeSceneHandle()))
    if (IsStaticScenery(root)) scenery.push_back(root);
  int made = 0;
  for (int k = 1; k <= copies; ++k)
    for (GameObject* original : scenery) {
      Transform* t = original->transform();
      Instantiate(original, t->position() + Vec3(400.0f * static_cast<float>(k), 0.0f, 0.0f), t->rotation());
      ++made;
    }
  return made;
}

std::unique_ptr<World> LoadSandbox(bool windowed, RenderSystem** renderer, int sceneryCopies = 0) {
  auto world = std::make_unique<World>();
  if (windowed) {
    WindowOptions options;
    options.width = 960;
    options.height = 540;
    *renderer = RenderSystem::CreateWindowed(*world, options);
    if (!*renderer) return nullptr;
  }
  InputSystem::Of(*world).PlayScript(InputScript::Parse(bench::kWalkScript, "walk.txt"));
  world->SetSceneSource(std::make_unique<JsonSceneSource>());
  const BuildEntry* sandbox = world->FindBuildEntry("Sandbox");
  if (!sandbox) return nullptr;
  world->LoadSceneNow(*sandbox);
  if (sceneryCopies > 0) MultiplyScenery(*world, sceneryCopies);
  for (int i = 0; i < 20; ++i) world->Step(kFrameTime);  // settle, upload meshes
  return world;
}

void BM_SandboxSimulation(benchmark::State& state) {
  bench::SetUpGameOnce(/*quietLog=*/true);
  auto world = LoadSandbox(false, nullptr, static_cast<int>(state.range(0)) - 1);
  if (!world) {
    state.SkipWithError("the sandbox scene could not be loaded");
    return;
  }
  for (auto _ : state) world->Step(kFrameTime);
  state.counters["objects"] = static_cast<double>(world->AllGameObjects().size());
}
// The argument is how many times the district's static scenery is there (1: as shipped).
BENCHMARK(BM_SandboxSimulation)->ArgName("scenery")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Processor seconds per headless frame over `frames` frames of a loaded world.
double FrameSeconds(World& world, int frames) {
  const double begin = bench::ThreadSeconds();
  for (int i = 0; i < frames; ++i) world.Step(kFrameTime);
  return (bench::ThreadSeconds() - begin) / frames;
}

// Ten rounds, each timing the district as shipped and with eight times its scenery one after
// the other; the figure is the median of the rounds' ratios.
void PairedSceneryRounds() {
  bench::SetUpGameOnce(/*quietLog=*/true);
  constexpr int kRounds = 10;
  constexpr int kFrames = 400;
  std::vector<double> base, grown, ratios;
  for (int round = 0; round < kRounds; ++round) {
    double t[2] = {0, 0};
    for (int variant = 0; variant < 2; ++variant) {
      // Alternate which one goes first, so that neither always meets a warm or a cold cache.
      const int which = (round % 2 == 0) ? variant : 1 - variant;
      auto world = LoadSandbox(false, nullptr, which == 0 ? 0 : 7);
      if (!world) {
        std::puts("sandbox_bench: the sandbox scene could not be loaded");
        return;
      }
      t[which] = FrameSeconds(*world, kFrames);
    }
    base.push_back(t[0]);
    grown.push_back(t[1]);
    ratios.push_back(t[1] / t[0]);
  }
  std::printf("\nheadless frame, processor time, %d paired rounds of %d frames (median):\n", kRounds, kFrames);
  std::printf("  district as shipped   %8.4f ms\n", bench::Median(base) * 1e3);
  std::printf("  scenery x8            %8.4f ms\n", bench::Median(grown) * 1e3);
  std::printf("  ratio x8 / x1         %8.3f   (target: at most 1.10)\n", bench::Median(ratios));
}

void BM_SandboxRendered(benchmark::State& state) {
  bench::SetUpGameOnce(/*quietLog=*/true);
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
  if (SKYHOOK_CHECKS_ON)
    std::puts("sandbox_bench: built with the engine's invariant checks; measure with tools/bench, which leaves them out");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // SKYHOOK_SANDBOX_BENCH_PAIRED=0 leaves the paired rounds out (for a quick look at one figure).
  const char* paired = std::getenv("SKYHOOK_SANDBOX_BENCH_PAIRED");
  if (!paired || std::string(paired) != "0") PairedSceneryRounds();
  return 0;
}
