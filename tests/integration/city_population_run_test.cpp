// The City's population in the real program, checked at every frame of a two-minute run from
// the trace: the spawner fills the streets round the hero up to the caps (20 people, 12
// cars) and never beyond, the counts are the counted objects alive, people keep to the
// navigation mesh, vehicles keep to the roads and out of each other, and when the hero sprints
// off north everything left behind beyond the clean-up distance goes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/integration/program.h"

namespace skyhook_test {
namespace {
using engine::Json;

constexpr int kFrames = 2400;          // 120 s
constexpr int kSprint = 800;           // the hero sprints off at 40 s (the script)
constexpr int kCapPeople = 20, kCapCars = 12;
constexpr float kClearDistance = 150;  // DistanceCleanup's
constexpr float kFromMesh = 0.5f;      // metres: a walker's feet to the nearest mesh point
constexpr float kOverlap = 0.15f;      // metres two car bodies may press into each other

struct Flat {
  float x, z;
};
Flat FlatOf(const Json& v) { return {v[0].get<float>(), v[2].get<float>()}; }
float Dot(Flat a, Flat b) { return a.x * b.x + a.z * b.z; }

// The streets of the City as the HUD's minimap has them: [x0, z0, x1, z1] in metres.
std::vector<std::array<float, 4>> Roads() {
  std::vector<std::array<float, 4>> roads;
  const Json scene = ReadJson(ContentFile("scenes/City.json"));
  std::vector<const Json*> todo = {&scene};
  while (!todo.empty()) {
    const Json* j = todo.back();
    todo.pop_back();
    if (j->is_object() && j->value("component", "") == "Minimap" && j->contains("fields") &&
        (*j)["fields"].contains("roads"))
      for (const Json& r : (*j)["fields"]["roads"]) roads.push_back({r[0], r[1], r[2], r[3]});
    if (j->is_structured())
      for (const Json& child : *j) todo.push_back(&child);
  }
  return roads;
}

// How deep two vehicles' main bodies (their first box) press into each other in the ground
// plane, metres (separating axes; 0 or less: apart).
float Overlap(const Json& a, const Json& b) {
  const Json& A = a["boxes"][0];
  const Json& B = b["boxes"][0];
  float depth = 1e9f;
  for (const Json* axisOf : {&a["right"], &a["forward"], &b["right"], &b["forward"]}) {
    Flat n = FlatOf(*axisOf);
    const float l = std::hypot(n.x, n.z);
    if (l < 1e-3f) continue;
    n = {n.x / l, n.z / l};
    auto span = [&](const Json& v, const Json& box, float& lo, float& hi) {
      const float c = Dot(FlatOf(box["center"]), n);
      const float r = std::abs(Dot(FlatOf(v["right"]), n)) * box["half"][0].get<float>() +
                      std::abs(Dot(FlatOf(v["forward"]), n)) * box["half"][2].get<float>();
      lo = c - r, hi = c + r;
    };
    float a0, a1, b0, b1;
    span(a, A, a0, a1);
    span(b, B, b0, b1);
    depth = std::min(depth, std::min(a1, b1) - std::max(a0, b0));
  }
  return depth;
}

TEST(CityPopulationRun, TwoMinutesWithinTheCapsOnTheMeshOnTheRoadsAndCleanedUpBehindTheHero) {
  const ScratchDir dir("skyhook-city-population");
  const fs::path trace = dir / "trace.jsonl";
  PlayHeadless(dir, "City", Fixture("city_population_sprint.txt"), kFrames,
               {"--trace", trace.string(), "--trace-objects", "Population,Main Camera"});
  const auto roads = Roads();
  ASSERT_GE(roads.size(), 14u) << "seven avenues and seven streets";
  auto onRoad = [&](Flat p) {
    return std::any_of(roads.begin(), roads.end(),
                       [&](const auto& r) { return p.x >= r[0] && p.x <= r[2] && p.z >= r[1] && p.z <= r[3]; });
  };

  std::ifstream in(trace);
  std::string text;
  int lines = 0, mostPeople = 0, mostCars = 0;
  float worstMesh = 0, deepest = 0;
  std::map<int64_t, int> firstSeen;       // counted objects by id, and the frame they were first seen
  std::map<int64_t, float> distance;      // ... how far from the camera they were when last seen
  std::set<int64_t> cleanedUp;            // ... those gone from as far as the clean-up distance
  std::set<int64_t> alive;
  while (std::getline(in, text)) {
    const Json r = Json::parse(text);
    const int frame = r["frames"];
    ++lines;
    SCOPED_TRACE(frame);
    for (const Json& line : r["log"]) ASSERT_EQ(line.value("level", "info"), "info") << line.dump();
    const Json population = ComponentFields(r, "Population", "AIContoller");
    const Json* camera = FindObject(r, "Main Camera");
    ASSERT_TRUE(population.is_object() && camera);
    const Flat centre = FlatOf((*camera)["position"]);
    const float cy = (*camera)["position"][1];

    // The caps, and the counts equal to what is counted in and alive.
    ASSERT_EQ(population["maxHumans"], kCapPeople);
    ASSERT_EQ(population["maxVehicles"], kCapCars);
    const int people = population["currentHumans"], cars = population["currentVehicles"];
    ASSERT_LE(people, kCapPeople);
    ASSERT_LE(cars, kCapCars);
    mostPeople = std::max(mostPeople, people);
    mostCars = std::max(mostCars, cars);
    int countedPeople = 0, countedCars = 0;
    std::set<int64_t> now;
    for (const Json& p : r["population"]) {
      if (!p["counted"] || p["cop"]) continue;
      countedPeople += p["human"].get<bool>();
      countedCars += p["vehicle"].get<bool>();
      const int64_t id = p["id"];
      now.insert(id);
      firstSeen.emplace(id, frame);
      // Nothing counted stands beyond the clean-up distance for more than the frame it went.
      const Flat at = FlatOf(p["position"]);
      const float d = std::hypot(at.x - centre.x, at.z - centre.z, p["position"][1].get<float>() - cy);
      ASSERT_LE(d, kClearDistance + 1.0f) << p["object"] << " left standing";
      distance[id] = d;
    }
    ASSERT_EQ(countedPeople, people);
    ASSERT_EQ(countedCars, cars);
    for (int64_t id : alive)
      if (!now.count(id) && distance[id] > kClearDistance - 5) cleanedUp.insert(id);
    alive = now;

    // People on the navigation mesh.
    for (const Json& a : r["agents"]) {
      ASSERT_FALSE(a["fromMesh"].is_null()) << a["object"] << " is off the mesh";
      worstMesh = std::max(worstMesh, a["fromMesh"].get<float>());
    }
    // Vehicles on the roads, and never inside one another.
    const Json& vehicles = r["vehicles"];
    for (const Json& v : vehicles) ASSERT_TRUE(onRoad(FlatOf(v["position"]))) << v["object"] << " off the road";
    for (size_t i = 0; i < vehicles.size(); ++i)
      for (size_t k = i + 1; k < vehicles.size(); ++k) {
        const Flat a = FlatOf(vehicles[i]["position"]), b = FlatOf(vehicles[k]["position"]);
        if (std::hypot(a.x - b.x, a.z - b.z) > 8) continue;
        const float o = Overlap(vehicles[i], vehicles[k]);
        deepest = std::max(deepest, o);
        ASSERT_LT(o, kOverlap) << vehicles[i]["object"] << " in " << vehicles[k]["object"];
      }
  }
  EXPECT_EQ(lines, kFrames) << "a line every frame";
  EXPECT_LT(worstMesh, kFromMesh) << "people keep to the mesh";
  EXPECT_EQ(mostPeople, kCapPeople) << "the spawner fills up to the caps";
  EXPECT_EQ(mostCars, kCapCars);

  // The sprint north took the hero far from where the streets were first filled, and what was
  // left there went as it came to the clean-up distance; only a car that drove north too may
  // still be about.
  ASSERT_FALSE(alive.empty()) << "the streets round the hero filled again";
  int before = 0, left = 0;
  for (const auto& [id, frame] : firstSeen)
    if (frame < kSprint) {
      ++before;
      left += cleanedUp.count(id) > 0;
    }
  EXPECT_GE(before, kCapPeople + kCapCars);
  EXPECT_GE(left, before * 8 / 10) << "cleaned up behind the hero";
}

}  // namespace
}  // namespace skyhook_test
