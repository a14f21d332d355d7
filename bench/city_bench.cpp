// Loading the City: the scene file read and built into a world of its own, its assets (merged
// meshes, materials, templates) read afresh each time as on the first load after a checkout,
// the first frame run (Awake, Start of everything) and the navigation mesh baked. The target
// is 0.5 s. The bake's own share is printed with the paired rounds.
//
// Beside it, the same files read and parsed by nlohmann::json directly, with nothing built:
// what the library alone costs for the bytes a load reads. The paired rounds at the end print
// both medians and their ratio (the build's share of a load on top of the parsing), measured
// side by side in one run, one after the other in each round.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/core/checks.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/scene_builder.h"
#include "engine/nav/nav_world.h"
#include "engine/reflect/asset.h"

using namespace engine;

namespace {

constexpr float kFrameTime = 1.0f / 20.0f;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One whole load with cold asset caches; seconds of wall clock, or a negative value when the
// City is not in the build list. `bake`: the navigation bake's own seconds.
double LoadCityOnce(double* bake = nullptr) {
  AssetLoaders::ClearCache();
  const auto start = std::chrono::steady_clock::now();
  auto world = std::make_unique<World>();
  world->SetSceneSource(std::make_unique<JsonSceneSource>());
  const BuildEntry* city = world->FindBuildEntry("City");
  if (!city) return -1;
  world->LoadSceneNow(*city);
  world->Step(kFrameTime);
  NavWorld& nav = NavWorld::Of(*world);
  if (!nav.EnsureBaked()) return -1;
  if (bake) *bake = nav.lastBakeSeconds;
  return Seconds(start);  // the world's teardown is not part of a load
}

// Every content file a City load reads: the scene, and what it names (meshes, materials,
// templates and what they name in turn), found once by walking the parsed files.
std::vector<std::string> CityFiles() {
  std::vector<std::string> files;
  std::set<std::string> seen;
  std::vector<std::string> todo = {"scenes/City.json"};
  while (!todo.empty()) {
    const std::string f = todo.back();
    todo.pop_back();
    if (!seen.insert(f).second || !Content::Exists(f)) continue;
    files.push_back(f);
    std::vector<const Json*> stack;
    const Json doc = Json::parse(Content::ReadText(f));
    stack.push_back(&doc);
    while (!stack.empty()) {
      const Json* j = stack.back();
      stack.pop_back();
      if (j->is_string()) {
        const std::string& s = j->get_ref<const std::string&>();
        if (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0) todo.push_back(s);
      } else if (j->is_object() || j->is_array()) {
        for (const Json& child : *j) stack.push_back(&child);
      }
    }
  }
  return files;
}

// The baseline: the same files read and parsed by the library, nothing built.
double ParseCityFiles(const std::vector<std::string>& files) {
  const auto start = std::chrono::steady_clock::now();
  size_t keep = 0;
  for (const std::string& f : files) keep += Json::parse(Content::ReadText(f)).size();
  benchmark::DoNotOptimize(keep);
  return Seconds(start);
}

void BM_CityLoad(benchmark::State& state) {
  bench::SetUpGameOnce(/*quietLog=*/true);
  for (auto _ : state) {
    const double s = LoadCityOnce();
    if (s < 0) {
      state.SkipWithError("the City is not in the build list or has no navigation mesh");
      return;
    }
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_CityLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_CityFilesParsedByTheLibrary(benchmark::State& state) {
  bench::SetUpGameOnce(/*quietLog=*/true);
  const std::vector<std::string> files = CityFiles();
  for (auto _ : state) state.SetIterationTime(ParseCityFiles(files));
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_CityFilesParsedByTheLibrary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void PairedRounds() {
  bench::SetUpGameOnce(/*quietLog=*/true);
  const std::vector<std::string> files = CityFiles();
  constexpr int kRounds = 10;
  std::vector<double> load, parse, ratios, bakes;
  for (int round = 0; round < kRounds; ++round) {
    double l = 0, p = 0, b = 0;
    if (round % 2 == 0) {
      l = LoadCityOnce(&b);
      p = ParseCityFiles(files);
    } else {
      p = ParseCityFiles(files);
      l = LoadCityOnce(&b);
    }
    if (l < 0) {
      std::puts("city_bench: the City is not in the build list or has no navigation mesh");
      return;
    }
    bakes.push_back(b);
    load.push_back(l);
    parse.push_back(p);
    ratios.push_back(l / p);
  }
  std::printf("\nCity load, wall clock, %d paired rounds (median):\n", kRounds);
  std::printf("  load (read, build, first frame, bake)  %8.1f ms   (target: at most 500)\n", bench::Median(load) * 1e3);
  std::printf("    of which the navigation bake         %8.1f ms\n", bench::Median(bakes) * 1e3);
  std::printf("  the same %zu files parsed only          %8.1f ms\n", files.size(), bench::Median(parse) * 1e3);
  std::printf("  ratio load / parse                     %8.2f\n", bench::Median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
  if (SKYHOOK_CHECKS_ON)
    std::puts("city_bench: built with the engine's invariant checks; measure with tools/bench, which leaves them out");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PairedRounds();
  return 0;
}
