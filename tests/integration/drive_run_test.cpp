// Driving and flying in the City with the real program, read back from each run's trace (a
// line every 10 frames) and its report: the hero walks to a parked car, boards it step by step,
// drives 100 m up the avenue on the road and gets out; and it boards the helicopter on a tower
// roof, lifts off, flies across a street to the next block's tower, sets down there and gets out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/integration/drive_content.h"
#include "tests/integration/program.h"

namespace skyhook_test {
namespace {
using engine::Json;

// The hero's parts that boarding switches off and leaving switches on again.
const char* const kParts[] = {"ThirdPersonCharacter", "ThirdPersonUserControl", "CapsuleCollider",
                              "OtherInputs",          "GlidingSystem",          "GrappleSystem",
                              "WallCrawlingSystem",   "WeaponManager",          "IK",
                              "MeleeCombatSystem"};

// One line of the trace, as far as these runs look at it.
struct Step {
  int frame = 0;
  std::string heroPath;  // "Hero" on foot, under the vehicle's seat while boarded
  std::string status;    // DriveVehicle's playerCarStatus
  bool partsOn = false, partsOff = false;
  bool playerControls = false, carControls = false, heliControls = false;
  bool playerCamera = false, vehicleCamera = false;
  bool crosshair = false;
  engine::Vec3 hero{0.0f}, vehicle{0.0f};
  Json vehicleReport;  // the vehicle's object
};

engine::Vec3 At(const Json& o) { return {o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>()}; }

bool Shown(const Json& report, const std::string& path) {
  const Json* o = FindObject(report, path);
  return o && (*o)["activeInHierarchy"].get<bool>();
}

Step Read(const Json& line, const std::string& vehicle) {
  Step s;
  s.frame = line["frames"].get<int>();
  for (const std::string path : {std::string("Hero"), vehicle + "/SitPoint/Hero"})
    if (const Json* hero = FindObject(line, path)) {
      s.heroPath = path;
      s.hero = At(*hero);
    }
  if (s.heroPath.empty()) return s;
  s.status = ComponentFields(line, s.heroPath, "DriveVehicle")["playerCarStatus"].get<std::string>();
  s.partsOn = s.partsOff = true;
  for (const char* part : kParts) {
    const bool on = ComponentFields(line, s.heroPath, part)["enabled"].get<bool>();
    s.partsOn &= on;
    s.partsOff &= !on;
  }
  s.playerControls = Shown(line, "HUD/PlayerControls");
  s.carControls = Shown(line, "HUD/CarControls");
  s.heliControls = Shown(line, "HUD/HeliControls");
  s.playerCamera = ComponentFields(line, "Main Camera", "PlayerCamera")["enabled"].get<bool>();
  s.vehicleCamera = ComponentFields(line, "Main Camera", "VehicleCamera")["enabled"].get<bool>();
  s.crosshair = ComponentFields(line, "HUD/Crosshair", "Crosshair")["shown"].get<bool>() &&
                Shown(line, "HUD/Crosshair/Mark");
  if (const Json* v = FindObject(line, vehicle)) {
    s.vehicle = At(*v);
    s.vehicleReport = *v;
  }
  return s;
}

// The statuses the trace passed through, each once where it held for several lines.
std::vector<std::string> Sequence(const std::vector<Step>& steps) {
  std::vector<std::string> seen;
  for (const Step& s : steps)
    if (seen.empty() || seen.back() != s.status) seen.push_back(s.status);
  return seen;
}

const std::vector<std::string> kBoardAndLeave = {"Idle", "OpenDoor", "inCar", "RollDoor", "Sit",
                                                  "OutCar", "CloseDoor", "Idle"};

class DriveRun : public ::testing::Test {
 protected:
  // Plays `script` on the City (content from `content`, default the build's) with a trace line
  // every 10 frames; every line of the log is an Info line.
  std::vector<Step> Play(const std::string& script, int frames, const std::string& vehicle,
                         const fs::path& content = {}) {
    const fs::path trace = dir_ / "trace.jsonl";
    std::vector<std::string> extra = {"--trace", trace.string(), "--trace-every", "10"};
    if (!content.empty()) extra.insert(extra.end(), {"--content", content.string()});
    report_ = PlayHeadless(dir_, "City", Fixture(script), frames, extra);
    for (const Json& line : report_.value("log", Json::array()))
      EXPECT_EQ(line.value("level", "Info"), "Info") << line.dump();
    std::vector<Step> steps;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      steps.push_back(Read(Json::parse(line), vehicle));
      EXPECT_FALSE(steps.back().heroPath.empty()) << "no hero at frame " << steps.back().frame;
    }
    EXPECT_EQ(steps.size(), static_cast<size_t>(frames / 10));
    return steps;
  }
  // Every boarded line: the hero on the seat with its parts off, the vehicle's controls and
  // camera, no crosshair; every line on foot the other way round.
  static void ExpectBoardedAndOnFoot(const std::vector<Step>& steps, bool heli) {
    for (const Step& s : steps) {
      SCOPED_TRACE("frame " + std::to_string(s.frame) + ", " + s.status);
      // Boarding parents the hero to the seat in the frame it starts, before the door opens.
      const bool boarded = s.heroPath != "Hero";
      if (s.status != "Idle") EXPECT_TRUE(boarded) << "on the seat from the door to the door";
      EXPECT_EQ(s.crosshair, !boarded) << "no aim from a vehicle";
      if (!boarded) {
        EXPECT_TRUE(s.partsOn);
        EXPECT_TRUE(s.playerControls);
        EXPECT_FALSE(s.carControls || s.heliControls);
        EXPECT_TRUE(s.playerCamera);
        EXPECT_FALSE(s.vehicleCamera);
      }
      if (s.status == "Sit") {
        EXPECT_TRUE(s.partsOff);
        EXPECT_FALSE(s.playerControls);
        EXPECT_EQ(s.carControls, !heli);
        EXPECT_EQ(s.heliControls, heli);
        EXPECT_FALSE(s.playerCamera);
        EXPECT_TRUE(s.vehicleCamera);
      }
    }
  }
  ScratchDir dir_{"skyhook-drive-run"};
  Json report_;
};

constexpr const char* kCar = "ParkedVehicles/ParkedCar0";
constexpr float kAvenueHalfWidth = 7;  // the middle avenue's road, x -7..7
constexpr float kCarHalfWidth = 1;

TEST_F(DriveRun, WalksToACarDrivesAHundredMetresUpTheAvenueOnTheRoadAndGetsOut) {
  const std::vector<Step> steps = Play("drive_car_avenue.txt", 640, kCar);
  ASSERT_EQ(steps.size(), 64u);
  EXPECT_EQ(Sequence(steps), kBoardAndLeave) << "door, seat, driving, door, out";
  ExpectBoardedAndOnFoot(steps, false);

  const engine::Vec3 parked = steps.front().vehicle;
  float furthest = parked.z;
  for (const Step& s : steps) {
    SCOPED_TRACE("frame " + std::to_string(s.frame));
    const std::string traffic = s.vehicleReport.is_null() ? "" : [&] {
      for (const Json& c : s.vehicleReport["components"])
        if (c["type"] == "AIVehicle") return c["fields"]["vehicleStatus"].get<std::string>();
      return std::string();
    }();
    if (s.status == "Sit") EXPECT_EQ(traffic, "Player");
    // Every position of the car is on the avenue's road, wheels down, never going back.
    EXPECT_LT(std::fabs(s.vehicle.x) + kCarHalfWidth, kAvenueHalfWidth) << s.vehicle.x;
    EXPECT_NEAR(s.vehicle.y, 0, 0.2f);
    EXPECT_GE(s.vehicle.z, furthest - 0.05f);
    furthest = std::max(furthest, s.vehicle.z);
    if (s.status == "Idle" && s.heroPath == "Hero" && s.frame > 300) EXPECT_EQ(traffic, "EmptyOn");
  }
  EXPECT_GT(furthest - parked.z, 100) << "a hundred metres up the avenue";
  EXPECT_NEAR(steps.back().vehicle.x, parked.x, 0.3f) << "straight up its kerb lane";

  // Out beside the driver's door of the car where the handbrake held it, on the street.
  const Step& out = steps.back();
  EXPECT_NEAR(out.hero.x, out.vehicle.x - 1.5f, 0.3f);
  EXPECT_NEAR(out.hero.z, out.vehicle.z + 0.2f, 0.3f);
  EXPECT_LT(out.hero.y, 0.2f);
}

TEST_F(DriveRun, BoardsTheHelicopterOnItsRoofFliesAcrossTheStreetSetsDownOnTheNextTowerAndGetsOut) {
  const fs::path content = ContentWithTheHeroOnTheHelicopterRoof(dir_);
  const std::vector<Step> steps = Play("drive_heli_block.txt", 720, "Helicopter", content);
  ASSERT_EQ(steps.size(), 72u);
  EXPECT_EQ(Sequence(steps), kBoardAndLeave);
  ExpectBoardedAndOnFoot(steps, true);

  constexpr float kFirstRoof = 29.65f, kNextRoof = 51.25f;  // the towers' tops: z -106..-88, -48..-10
  const engine::Vec3 start = steps.front().vehicle;
  EXPECT_NEAR(start.y, kFirstRoof, 0.05f);
  float highest = start.y;
  for (const Step& s : steps) {
    SCOPED_TRACE("frame " + std::to_string(s.frame));
    const bool engine = [&] {
      for (const Json& c : s.vehicleReport["components"])
        if (c["type"] == "HeliControls") return c["fields"]["engineEnabled"].get<bool>();
      return false;
    }();
    // The engine runs from boarding to the end of the way out.
    EXPECT_EQ(engine, s.heroPath != "Hero" && s.status != "CloseDoor");
    if (s.frame <= 200) EXPECT_NEAR(s.vehicle.y, kFirstRoof, 0.05f) << "waits on the roof";
    // Over the street between the towers (z -88..-48) it flies clear above the next roof.
    if (s.vehicle.z > -88 && s.vehicle.z < -48) EXPECT_GT(s.vehicle.y, kNextRoof + 5);
    EXPECT_NEAR(s.vehicle.x, start.x, 0.1f) << "straight north";
    highest = std::max(highest, s.vehicle.y);
  }
  EXPECT_GT(highest, kNextRoof + 5) << "lifted off";

  const Step& out = steps.back();
  EXPECT_GT(out.vehicle.z, -48) << "across the street, over the next tower";
  EXPECT_LT(out.vehicle.z, -10);
  EXPECT_NEAR(out.vehicle.y, kNextRoof, 0.05f) << "set down on its roof";
  EXPECT_NEAR(out.hero.y, kNextRoof, 0.05f) << "standing on the roof";
  EXPECT_NEAR(out.hero.x, out.vehicle.x - 1.7f, 0.3f) << "by the door";
}

}  // namespace
}  // namespace skyhook_test
