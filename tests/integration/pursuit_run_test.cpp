// A police car's pursuit in the real program: a headless run of the City with scripted input,
// read back from its trace and its report. The hero blows up a parked car and a bike with a
// rocket; the first star sends a police car, which appears far off on the road graph, drives the
// roads to the node nearest the hero with its siren on, stops there, and its officer gets out
// and attacks. And the City and the district as they load, with their police cars.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/instantiate.h"
#include "game/city/ai_controller.h"
#include "game/city/wanted_level_manager.h"
#include "game/vehicles/cop_vehicle_ai.h"
#include "game/vehicles/path_finding.h"
#include "kit/ai_vehicle.h"
#include "kit/player_camera.h"
#include "kit/vehicle_camera.h"
#include "tests/integration/program.h"

namespace {
using engine::Json;
using namespace skyhook_test;

const char* const kCar = "PoliceCar(Clone)";
const char* const kSeated = "PoliceCar(Clone)/SitPoint/Officer";
const char* const kOut = "Officer";  // the car's officer, once out on its feet

struct Seen {
  long frame = 0;
  bool car = false;
  float x = 0, z = 0;
  size_t nodesLeft = 0;
  bool braked = false;
  bool seated = false, out = false;
  std::string state;  // the officer's AIBehaviour state
  bool siren = false;
  bool attacking = false;  // the officer's gun sounds or its fists are out
};

float Flat(float ax, float az, const Json& p) {
  return std::hypot(ax - p[0].get<float>(), az - p[2].get<float>());
}

Seen Read(const Json& r) {
  Seen s;
  s.frame = r["frames"];
  if (const Json* car = FindObject(r, kCar)) {
    s.car = true;
    s.x = (*car)["position"][0];
    s.z = (*car)["position"][2];
    s.nodesLeft = ComponentFields(r, kCar, "CopVehicleAI")["nodes"].size();
    s.braked = ComponentFields(r, kCar, "AIVehicle")["forceBrake"];
  }
  const char* officer = FindObject(r, kSeated) ? kSeated : FindObject(r, kOut) ? kOut : nullptr;
  if (officer) {
    s.seated = officer == kSeated;
    s.out = !s.seated;
    s.state = ComponentFields(r, officer, "AIBehaviour")["agentCurrentState"];
    s.attacking = ComponentFields(r, officer, "MeleeCombatSystem")["attack"].get<bool>();
  }
  for (const Json& sound : r.value("sounds", Json::array())) {
    const std::string object = sound["object"];
    for (const Json& clip : sound["clips"]) {
      s.siren |= object == std::string(kCar) + "/Siren" && clip == "sounds/siren.json";
      s.attacking |= object.rfind(std::string(kOut) + "/", 0) == 0 && clip == "sounds/shot.json";
    }
  }
  return s;
}

// On a road of the City: within an avenue or a street, whose centre lines run through the
// junctions of the road graph.
bool OnARoad(const Json& report, float x, float z) {
  constexpr float kAvenueHalf = 7, kStreetHalf = 5, kCarHalf = 1.5f;
  for (const Json& o : report["objects"]) {
    const std::string path = o["path"];
    if (path.rfind("RoadGraph/Junction_", 0) != 0) continue;
    if (std::abs(x - o["position"][0].get<float>()) < kAvenueHalf + kCarHalf) return true;
    if (std::abs(z - o["position"][2].get<float>()) < kStreetHalf + kCarHalf) return true;
  }
  return false;
}

TEST(PursuitRun, APoliceCarDrivesTheRoadsToTheHeroStopsAndItsOfficerGetsOutAndAttacks) {
  ScratchDir dir("skyhook-pursuit");
  const fs::path trace = dir / "trace.jsonl";
  constexpr int kFrames = 1000, kEvery = 50;  // a City snapshot is a few MB: a line every 2.5 s
  const Json end = PlayHeadless(dir, "City", Fixture("pursuit_city.txt"), kFrames,
                                {"--trace", trace.string(), "--trace-every", std::to_string(kEvery)});
  ASSERT_EQ(end.value("scene", Json::object()).value("name", ""), "City");
  std::vector<Seen> seen;
  {
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) seen.push_back(Read(Json::parse(line)));
  }
  ASSERT_EQ(seen.size(), static_cast<size_t>(kFrames / kEvery));
  fs::remove(trace);

  // The first star, and the police car with it.
  EXPECT_EQ(ComponentFields(end, "Population", "WantedLevelManager")["currentNumberOfCopVehiclesInScene"], 1);
  size_t first = 0;
  while (first < seen.size() && !seen[first].car) ++first;
  ASSERT_LT(first, seen.size()) << "no police car came";
  const Json& hero = (*FindObject(end, "Hero"))["position"];
  EXPECT_GT(Flat(seen[first].x, seen[first].z, hero), 60.0f) << "it comes from far off";

  // It drives the roads with its officer at the wheel and the siren on, taking its path's nodes
  // off as it goes, until it brakes.
  size_t braked = first;
  while (braked < seen.size() && !seen[braked].braked) ++braked;
  ASSERT_LT(braked, seen.size()) << "it never came near the hero";
  EXPECT_LT(seen[braked].nodesLeft, seen[first].nodesLeft);
  for (size_t i = first; i < seen.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(seen[i].frame));
    EXPECT_TRUE(seen[i].siren);
    EXPECT_TRUE(OnARoad(end, seen[i].x, seen[i].z)) << "at " << seen[i].x << ", " << seen[i].z;
    if (i < braked) {
      EXPECT_TRUE(seen[i].seated) << "driven by its officer";
      EXPECT_EQ(seen[i].state, "Normal");
    }
  }
  const float moved = Flat(seen[first].x, seen[first].z, (*FindObject(end, kCar))["position"]);
  EXPECT_GT(moved, 50.0f) << "it drove there";

  // Stopped within 15 m of the node nearest the hero, and stays there.
  const std::string node = ComponentFields(end, kCar, "CopVehicleAI")["firstNode"]["ref"];
  const Json* nearest = FindObject(end, node);
  ASSERT_TRUE(nearest);
  EXPECT_LT(Flat(seen.back().x, seen.back().z, (*nearest)["position"]), 15.0f);
  EXPECT_LT(Flat((*nearest)["position"][0], (*nearest)["position"][2], hero), 20.0f) << "near the hero";
  ASSERT_LT(braked + 2, seen.size());
  EXPECT_LT(Flat(seen[braked + 2].x, seen[braked + 2].z, (*FindObject(end, kCar))["position"]), 1.0f);

  // Braked, its officer stays in for 3 s, gets out and, 3 s after, goes for the hero and attacks.
  size_t out = braked;
  while (out < seen.size() && !seen[out].out) ++out;
  ASSERT_LT(out, seen.size()) << "the officer never got out";
  EXPECT_TRUE(seen[braked].seated) << "not at once: 2 + 1 s braked first";
  bool attacked = false;
  for (size_t i = out; i < seen.size(); ++i) attacked |= seen[i].attacking;
  Seen last = Read(end);
  EXPECT_TRUE(last.out);
  EXPECT_EQ(last.state, "Insane");
  EXPECT_TRUE(attacked || last.attacking) << "it shot or punched";
  EXPECT_LT(ComponentFields(end, "Hero", "PlayerHealthManager")["health"].get<float>(), 100.0f);
  const Json& officer = (*FindObject(end, kOut))["position"];
  EXPECT_LT(Flat(officer[0], officer[2], hero), 12.5f) << "within its weapon distance";
  EXPECT_FALSE(ComponentFields(end, kOut, "DriveVehicle")["gettingOnCar"].get<bool>());
}

// The City and the district as they load: the population manager's cameras are the main
// camera's two, the wanted level lists the police car and a path finder is there; in the
// district a police car finds its way round the ring road to the hero and brakes there.
TEST(PursuitScenes, BothPlayScenesSendThePoliceCarAlongTheirRoads) {
  for (const char* scene : {"City", "Sandbox"}) {
    SCOPED_TRACE(scene);
    LayOutScene(
        scene, 1280, 720,
        [&](engine::World& world) {
          world.Step(0.05f);
          game::AIContoller* population = game::AIContoller::manager.get();
          ASSERT_NE(population, nullptr);
          engine::GameObject* view = world.FindWithTag("MainCamera");
          ASSERT_NE(view, nullptr);
          EXPECT_EQ(population->playerCamera.get(), view->GetComponent<kit::PlayerCamera>());
          ASSERT_TRUE(population->vehicleCamera);
          EXPECT_EQ(population->vehicleCamera->GetComponent<kit::VehicleCamera>(), view->GetComponent<kit::VehicleCamera>());
          EXPECT_NE(view->GetComponent<kit::VehicleCamera>(), nullptr);
          game::WantedLevelManager* wanted = game::WantedLevelManager::Instance();
          ASSERT_NE(wanted, nullptr);
          ASSERT_EQ(wanted->copVehicles.size(), 1u);
          EXPECT_EQ(wanted->copVehicles[0].path, "templates/vehicles/police_car.json");
          ASSERT_NE(world.FindObjectOfType<game::PathFinding>(), nullptr);
          if (std::string(scene) != "Sandbox") return;
          engine::GameObject* car = engine::Instantiate(wanted->copVehicles[0]);
          auto* cop = car->GetComponent<game::CopVehicleAI>();
          ASSERT_NE(cop->first(), nullptr) << "a node of the ring road in sight of the hero";
          auto* agent = car->GetComponent<kit::AIVehicle>();
          for (int frame = 0; frame < 1200 && !agent->forceBrake; ++frame) world.Step(0.05f);
          EXPECT_TRUE(agent->forceBrake) << "it came round to the hero";
        },
        [](engine::World&) {});
  }
}

}  // namespace
