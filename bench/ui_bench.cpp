// The sandbox's HUD, drawn as the renderer asks for it once a frame: while nothing on it
// changes (the coin total rewritten with the same value, as the HUD does every frame) the
// last layout's quads are handed out again, against the same HUD laid out and built anew
// every frame. Only the UI's work is timed; the world does not step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_support.h"
#include "engine/core/world.h"
#include "engine/data/scene_builder.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/hud/gameplay_ui_handler.h"

using namespace engine;

namespace {

struct Hud {
  Hud() {
    bench::SetUpGameOnce(/*quietLog=*/false);
    world.SetSceneSource(std::make_unique<JsonSceneSource>());
    world.LoadSceneNow(*world.FindBuildEntry("Sandbox"));
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 20.0f);
    ui = &UiSystem::Of(world);
    ui->SetScreenSize(960, 540);
    coins = game::GameplayUIHandler::Instance()->coinsText.get();
  }
  World world;
  UiSystem* ui = nullptr;
  Text* coins = nullptr;
};

Hud& TheHud() {
  static Hud hud;
  return hud;
}

void Frame(benchmark::State& state, bool layOutEveryFrame) {
  Hud& hud = TheHud();
  if (!hud.coins) {
    state.SkipWithError("the sandbox has no HUD coin text");
    return;
  }
  UiDrawList list;
  const uint64_t layouts = hud.ui->layoutCount();
  for (auto _ : state) {
    hud.coins->text = std::to_string(0);
    if (layOutEveryFrame) hud.ui->Layout();
    list.quads.clear();
    hud.ui->BuildDrawList(list);
    benchmark::DoNotOptimize(list.quads.data());
  }
  state.counters["quads"] = static_cast<double>(list.quads.size());
  state.counters["layouts/frame"] =
      static_cast<double>(hud.ui->layoutCount() - layouts) / static_cast<double>(state.iterations());
}

void BM_HudFrameUnchanged(benchmark::State& state) { Frame(state, false); }
void BM_HudFrameLaidOutEveryFrame(benchmark::State& state) { Frame(state, true); }

BENCHMARK(BM_HudFrameUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrameLaidOutEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
