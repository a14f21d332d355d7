// Frames per second of a street of boxes at 960 × 540, drawn by the GLES renderer (under
// Xvfb with Mesa's software rasteriser when there is no display). Skips without a display.
// Cases: boxes -1 is an empty view (the cost of a frame itself); 0 is the street without
// boxes (ground, fog, a beam, 300 particles, 40 UI quads); then N boxes on it, with and
// without the sun's shadow map.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/fx/fx_types.h"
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
